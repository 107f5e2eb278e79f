/*
 * Turns a finished press into a click and keeps the button's tint in step with its state. The
 * pressed finger id is the shared state: BeginPress sets it, and EndPress, CancelPress and
 * OnDisable clear it to -1. EndPress and scripts both go through Press, which raises onClick and
 * then runs the stored calls.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
const bool kRegistered = RegisterComponent<Button>("Button");
}

void ButtonCall::Fields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && !IsDestroyed() && CanvasGroup::InteractableAt(*gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) {
    // The press is refused before any listener runs, so false means nothing happened; true does
    // not promise that every stored call found its method.
    Log::Info("button " + gameObject()->Path() + " is not interactable; the press does nothing");
    return false;
  }
  onClick.Raise();
  RunStoredCalls();
  return true;
}

void Button::RunStoredCalls() {
  // A listener may change the list (or destroy this button, which only
  // takes effect at the end of the frame), so run a copy.
  const std::vector<ButtonCall> calls = onClickCalls;
  for (const ButtonCall& call : calls) {
    GameObject* target = call.target.Get();
    if (!target) {
      Log::Error("button " + gameObject()->Path() + ": click listener \"" + call.method +
                 "\" has no live target; skipped");
      continue;
    }
    bool ran = false;
    for (const auto& c : target->components()) {
      // Components are tried in order and the first with the method wins. Leaving the loop right
      // after the call also means the component list is not walked further once the listener may
      // have changed it.
      if (const auto* fn = ComponentRegistry::FindMethod(*c, call.method)) {
        (*fn)(*c);
        ran = true;
        break;
      }
    }
    if (!ran)
      Log::Error("button " + gameObject()->Path() + ": no component on " + target->Path() + " has method \"" +
                 call.method + "\"; skipped");
  }
}

void Button::BeginPress(int fingerId) { pressedFinger_ = fingerId; }

void Button::CancelPress() { pressedFinger_ = -1; }

void Button::EndPress(bool releasedOver) {
  const bool wasPressed = IsPressed();
  // Cleared before Press, so listeners already see the button as released; wasPressed keeps the
  // earlier state.
  pressedFinger_ = -1;
  if (wasPressed && releasedOver) Press();
}

void Button::OnDisable() {
  pressedFinger_ = -1;
  ApplyTint(Color::White());
}

void Button::AnimationUpdate() {
  // Not interactable is tested first, so a button locked while held shows disabledColor, not
  // pressedColor.
  ApplyTint(!IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor);
}

void Button::ApplyTint(Color tint) {
  if (!gameObject()) return;
  Graphic* target = targetGraphic.Get();
  bool targetInside = false;
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) {
    g->SetTint(tint);
    targetInside = targetInside || g == target;
  }
  // A target outside this hierarchy was not reached by the loop, so it is tinted here.
  if (target && !targetInside) target->SetTint(tint);
}

void Button::Fields(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.Field("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("onClick", onClickCalls);  // [{"target": "#path", "method": "OnNextButtonClick"}]
}

}  // namespace engine
