/*
 * Scales a popup's Box between nothing and full size, with an overshooting ease at the open end of
 * both moves. Each call hands one delayed tween to the engine and returns at once; OnComplete may
 * be empty and runs when the tween completes. Without a Box an error is logged and OnComplete is
 * not called.
 */
#include "game/ui/PopupAnimController.h"

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PopupAnimController>("PopupAnimController");

constexpr float kPopSeconds = 0.5f;

}  // namespace

void PopupAnimController::Fields(engine::FieldVisitor& v) { v.Field("Box", Box); }

void PopupAnimController::Open(std::function<void()> OnComplete, float delay) {
  engine::RectTransform* box = Box.Get();
  if (!box) {
    engine::Log::Error("PopupAnimController.Open: " + gameObject()->Path() + " has no Box");
    return;
  }
  // Done right away rather than when the tween begins, so the box stays unseen throughout the
  // delay.
  box->SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(box, {1, 1, 1}, engine::Accessibility::MotionSeconds(kPopSeconds))
      .SetEase(engine::Ease::OutBack)
      .SetDelay(delay)
      .OnComplete([OnComplete] {
        if (OnComplete) OnComplete();
      });
}

void PopupAnimController::Close(std::function<void()> OnComplete, float delay) {
  engine::RectTransform* box = Box.Get();
  if (!box) {
    engine::Log::Error("PopupAnimController.Close: " + gameObject()->Path() + " has no Box");
    return;
  }
  engine::Tweens::Scale(box, {0, 0, 0}, engine::Accessibility::MotionSeconds(kPopSeconds))
      .SetEase(engine::Ease::InBack)
      .SetDelay(delay)
      .OnComplete([OnComplete] {
        if (OnComplete) OnComplete();
      });
}
