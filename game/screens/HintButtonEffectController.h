#pragma once
// Wiggles the hint button's two icons so the eye finds the button: the hint
// icon every 2.6 s and the video icon every 4.6 s, each counted from the
// moment the button is shown. Sits on the hint button of the gameplay screen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

class HintButtonEffectController : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> HintIcon;
  engine::Handle<engine::RectTransform> VideoIcon;  // marks the rewarded video

  static constexpr float kHintPause = 2.f;   // seconds before each wiggle of the hint icon
  static constexpr float kVideoPause = 4.f;  // seconds before each wiggle of the video icon

  bool IsWiggling() const { return hintTween.IsActive() && videoTween.IsActive(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Tween hintTween;
  engine::Tween videoTween;
};
