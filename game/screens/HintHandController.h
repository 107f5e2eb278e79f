#pragma once
// Moves the hint hand to and fro beside the hint button while it is shown
// (after a failed attempt, and at the start of every fourth level reached
// with the next button). The hand sits on the button's right, or on its
// left, mirrored, while a button listed in `avoid` is shown on the right,
// so it never hides under it. Sits on the hint hand's object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

class HintHandController : public engine::Component {
 public:
  // Anchored x of the hand's two ends on the right side, and its anchored y.
  static constexpr float kNearX = 102.f;
  static constexpr float kFarX = 124.f;
  static constexpr float kY = 5.f;

  std::vector<engine::Handle<engine::RectTransform>> avoid;

  // True while the hand points from the button's left side.
  bool onLeft() const { return onLeft_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool WantsLeft() const;
  void StartSwing();

  engine::Tween tween;
  bool onLeft_ = false;
};
