#include "game/screens/DevPanelController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/res/FieldVisitor.h"

namespace {
const bool kRegistered = engine::RegisterComponent<DevPanelController>("DevPanelController");
}

void DevPanelController::Fields(engine::FieldVisitor& v) { v.Field("Panel", Panel); }

void DevPanelController::Start() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(ShowAtStart);
}

void DevPanelController::Update() {
  if (engine::Input::GetKeyDown("F1")) Toggle();
}

bool DevPanelController::IsShown() const {
  const engine::GameObject* panel = Panel.Get();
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
