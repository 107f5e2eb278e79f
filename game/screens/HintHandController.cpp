/*
 * Slides the object's anchored position along x in an endless loop while enabled. OnEnable drops
 * any earlier tween, puts the hand at its near end and starts the loop; OnDisable kills it.
 */
#include "game/screens/HintHandController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace {

const bool kRegistered = engine::RegisterComponent<HintHandController>("HintHandController");

constexpr float kLegSeconds = 0.5f;

std::string Decimal(float value) {
  // std::to_string writes six decimals: "102.000000" first loses its zeros, leaving "102.", then
  // the bare point, giving "102".
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void HintHandController::OnEnable() {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
  engine::RectTransform* rect = gameObject()->rectTransform();
  if (!rect) {
    engine::Log::Error("HintHandController on " + gameObject()->Path() + ": needs a RectTransform");
    return;
  }
  rect->anchoredPosition = {kNearX, kY};
  engine::Log::Info("StartPos(" + Decimal(kNearX) + ", " + Decimal(kY) + ")");
  engine::Sequence s = engine::Tweens::MakeSequence();
  s.Append(engine::Tweens::AnchorPosX(rect, kFarX, kLegSeconds).SetEase(engine::Ease::Linear));
  s.Append(engine::Tweens::AnchorPosX(rect, kNearX, kLegSeconds).SetEase(engine::Ease::Linear));
  s.SetEase(engine::Ease::Linear);
  // Each pass ends at kNearX, where the next begins, so restarting shows no jump.
  s.SetLoops(-1, engine::LoopType::Restart);
  tween = s;
}

void HintHandController::OnDisable() {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
}
