/*
 * Toggles a panel on a key press and shows a short message that takes itself down. Start applies
 * the static ShowAtStart once, so a later write to it changes nothing on this screen. ShowMessage
 * and HideMessage share one delayed call and switch the same object, the text's parent or, without
 * one, the text itself.
 */
#include "game/screens/DevPanelController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace {
const bool kRegistered = engine::RegisterComponent<DevPanelController>(
    "DevPanelController", {{"HideMessage", &DevPanelController::HideMessage}});

constexpr float kMessageSeconds = 3.f;
}  // namespace

void DevPanelController::Fields(engine::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("Message", Message);
}

void DevPanelController::Start() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(ShowAtStart);
  HideMessage();
}

void DevPanelController::ShowMessage(const std::string& text) {
  engine::Text* message = Message.Get();
  if (!message) return;
  message->text = text;
  // The line sits on a backing of its own, its parent.
  engine::GameObject* backing = message->gameObject()->parentObject();
  (backing ? backing : message->gameObject())->SetActive(true);
  // Restarts the countdown: a second message 2 seconds after the first stays until second 5, not
  // second 3.
  engine::CancelInvoke(this, "HideMessage");
  engine::Invoke(this, "HideMessage", kMessageSeconds);
}

void DevPanelController::HideMessage() {
  engine::CancelInvoke(this, "HideMessage");
  engine::Text* message = Message.Get();
  if (!message) return;
  engine::GameObject* backing = message->gameObject()->parentObject();
  (backing ? backing : message->gameObject())->SetActive(false);
}

void DevPanelController::Update() {
  if (engine::Input::GetKeyDown("F1")) Toggle();
}

bool DevPanelController::IsShown() const {
  const engine::GameObject* panel = Panel.Get();
  // An unset panel counts as not shown.
  return panel && panel->activeSelf();
}

void DevPanelController::Toggle() {
  engine::GameObject* panel = Panel.Get();
  if (!panel) {
    engine::Log::Error("DevPanelController: no Panel to show");
    return;
  }
  panel->SetActive(!panel->activeSelf());
}
