#pragma once
// Moves the hint hand to and fro beside the hint button while it is shown
// (after a failed attempt, and at the start of every fourth level reached
// with the next button). Sits on the hint hand's object.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class HintHandController : public engine::Component {
 public:
  // Anchored x of the hand's two ends, and its anchored y.
  static constexpr float kNearX = 102.f;
  static constexpr float kFarX = 124.f;
  static constexpr float kY = 5.f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Tween tween;
};
