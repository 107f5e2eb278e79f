/*
 * Loops a hand picture between two anchored x positions on one side of its parent, picking the
 * side from where the shown objects in `avoid` are. OnEnable decides the side and starts the loop,
 * Update asks again and restarts only when the answer changes, and OnDisable stops it. The running
 * loop is held in `tween` and has to be killed before another is stored, or two loops would move
 * the same rectangle.
 */
#include "game/screens/HintHandController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace {

const bool kRegistered = engine::RegisterComponent<HintHandController>("HintHandController");

constexpr float kLegSeconds = 0.5f;

// std::to_string writes six decimals, so 102 arrives as "102.000000": the zeros go first, then the
// bare point, leaving "102".
std::string Decimal(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void HintHandController::Fields(engine::FieldVisitor& v) { v.Field("avoid", avoid); }

bool HintHandController::WantsLeft() const {
  const engine::Transform* button = transform()->parent();
  if (!button) return false;
  const float buttonX = button->position().x;
  for (const auto& h : avoid) {
    const engine::RectTransform* other = h.Get();
    if (other && other->gameObject()->activeInHierarchy() && other->position().x > buttonX) return true;
  }
  return false;
}

void HintHandController::OnEnable() {
  onLeft_ = WantsLeft();
  StartSwing();
}

// A button to avoid may come or go while the hand is shown (the skip after
// a second failure): the hand changes sides with it.
void HintHandController::Update() {
  if (WantsLeft() != onLeft_) {
    onLeft_ = !onLeft_;
    StartSwing();
  }
}

void HintHandController::StartSwing() {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
  engine::RectTransform* rect = gameObject()->rectTransform();
  if (!rect) {
    engine::Log::Error("HintHandController on " + gameObject()->Path() + ": needs a RectTransform");
    return;
  }
  const float side = onLeft_ ? -1.f : 1.f;
  const engine::Vector3 scale = rect->localScale();
  // The sign is put on the absolute x scale, so starting again on the same side does not flip the
  // hand back.
  rect->SetLocalScale({side * std::abs(scale.x), scale.y, scale.z});
  rect->anchoredPosition = {side * kNearX, kY};
  engine::Log::Info("StartPos(" + Decimal(side * kNearX) + ", " + Decimal(kY) + ")");
  engine::Sequence s = engine::Tweens::MakeSequence();
  s.Append(engine::Tweens::AnchorPosX(rect, side * kFarX, kLegSeconds).SetEase(engine::Ease::Linear));
  s.Append(engine::Tweens::AnchorPosX(rect, side * kNearX, kLegSeconds).SetEase(engine::Ease::Linear));
  s.SetEase(engine::Ease::Linear);
  s.SetLoops(-1, engine::LoopType::Restart);
  tween = s;
}

void HintHandController::OnDisable() {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
}
