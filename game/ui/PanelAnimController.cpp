/*
 * Slides a panel by tweening one number, the offset held in a SlideState, which ApplyOffset turns
 * into a downward shift of the RectTransform after each tween step. ClosePanel runs the offset
 * from 0 to EndPos, and OpenPanel runs it from StartPos back to 0. If there is no RectTransform,
 * both log an error and return without calling OnComplete, so a caller waiting on that callback
 * hears nothing.
 */
#include "game/ui/PanelAnimController.h"

#include <memory>

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PanelAnimController>("PanelAnimController");

constexpr float kSlideSeconds = 0.5f;

// What one slide keeps alive for its tween: the offset and the panel.
struct SlideState {
  float offset = 0;
  engine::Handle<engine::RectTransform> rect;
};

// Both offsets (0, -offset): same size, no horizontal offset, moved down.
void ApplyOffset(const SlideState& s) {
  // Looked up again at each step, because the panel may be gone before its slide ends.
  engine::RectTransform* rect = s.rect.Get();
  if (!rect) return;
  rect->sizeDelta = {0, 0};
  // The minus sign turns a positive offset into a move down: an offset of 200 puts the panel at y
  // = -200.
  rect->anchoredPosition = {0, -s.offset};
}

}  // namespace

void PanelAnimController::ClosePanel(float EndPos, std::function<void()> OnComplete) {
  engine::RectTransform* rect = rectTransform();
  if (!rect) {
    engine::Log::Error("PanelAnimController.ClosePanel: " + gameObject()->Path() + " has no RectTransform");
    return;
  }
  // The tween's lambdas share ownership of the state, which therefore outlives this call. Its
  // offset starts at 0, so a close begins from the panel's resting place.
  auto state = std::make_shared<SlideState>();
  state->rect = rect;
  engine::Tweens::To([state] { return state->offset; }, [state](float v) { state->offset = v; }, EndPos,
                     engine::Accessibility::MotionSeconds(kSlideSeconds))
      .SetEase(engine::Ease::Linear)
      .SetTarget(rect)
      .OnUpdate([state] { ApplyOffset(*state); })
      .OnComplete([OnComplete] {
        if (OnComplete) OnComplete();
      });
}

void PanelAnimController::OpenPanel(float StartPos, std::function<void()> OnComplete) {
  engine::RectTransform* rect = rectTransform();
  if (!rect) {
    engine::Log::Error("PanelAnimController.OpenPanel: " + gameObject()->Path() + " has no RectTransform");
    return;
  }
  auto state = std::make_shared<SlideState>();
  state->rect = rect;
  // Set before the tween is built, since the getter reports this value as the starting point.
  state->offset = StartPos;
  engine::Tweens::To([state] { return state->offset; }, [state](float v) { state->offset = v; }, 0.f,
                     engine::Accessibility::MotionSeconds(kSlideSeconds))
      .SetEase(engine::Ease::Linear)
      .SetId("PanelAnimation")
      .SetTarget(rect)
      .OnStart([state, StartPos] {
        state->offset = StartPos;
        ApplyOffset(*state);
      })
      .OnUpdate([state] { ApplyOffset(*state); })
      .OnComplete([OnComplete] {
        if (OnComplete) OnComplete();
      });
}
