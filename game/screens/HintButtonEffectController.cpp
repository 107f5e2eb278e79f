/*
 * Keeps one endless tween per icon for as long as the component is enabled. Enabling builds both
 * loops, each opening with its own pause, and disabling kills them, so each new showing counts its
 * pauses from zero.
 */
#include "game/screens/HintButtonEffectController.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace {

const bool kRegistered = engine::RegisterComponent<HintButtonEffectController>("HintButtonEffectController");

// After `pause` seconds: 10 degrees one way, 10 the other, and back, in 0.6 s; for ever.
engine::Tween Wiggle(engine::RectTransform* icon, float pause) {
  if (!icon) return {};
  // A loop killed in mid-swing leaves the icon tilted, so each run starts by setting it upright.
  icon->SetLocalRotation(0);
  engine::Sequence s = engine::Tweens::MakeSequence();
  s.AppendInterval(pause);
  s.Append(engine::Tweens::Rotate(icon, 10, 0.1f).SetEase(engine::Ease::Linear));
  s.Append(engine::Tweens::Rotate(icon, -10, 0.2f).SetEase(engine::Ease::Linear));
  s.Append(engine::Tweens::Rotate(icon, 10, 0.2f).SetEase(engine::Ease::Linear));
  s.Append(engine::Tweens::Rotate(icon, 0, 0.1f).SetEase(engine::Ease::Linear));
  s.SetLoops(-1, engine::LoopType::Restart);
  return s;
}

// Ends the loop where it stands, then empties the handle so nothing stale is left to test.
void KillStored(engine::Tween& tween) {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
}

}  // namespace

void HintButtonEffectController::Fields(engine::FieldVisitor& v) {
  v.Field("HintIcon", HintIcon);
  v.Field("VideoIcon", VideoIcon);
}

void HintButtonEffectController::OnEnable() {
  hintTween = Wiggle(HintIcon.Get(), kHintPause);
  videoTween = Wiggle(VideoIcon.Get(), kVideoPause);
}

void HintButtonEffectController::OnDisable() {
  KillStored(hintTween);
  KillStored(videoTween);
}
