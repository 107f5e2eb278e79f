/*
 * Turns a press of Escape into one action: the popup in front gets OnBackClick and decides for
 * itself how to leave, and only when none is shown does the Quit screen open, last in its layer.
 */
#include "game/ui/EscapeKeyController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"

namespace {
const bool kRegistered = engine::RegisterComponent<EscapeKeyController>("EscapeKeyController");
}

void EscapeKeyController::Update() {
  if (engine::Input::GetKeyDown("Escape")) OnEscape();
}

void EscapeKeyController::OnEscape() {
  CanvasManager* screens = CanvasManager::Ins;
  if (!screens) {
    engine::Log::Error("EscapeKeyController: no CanvasManager; Escape does nothing");
    return;
  }
  if (BaseUIMenu* popup = screens->TopPopup()) {
    popup->OnBackClick();
    return;
  }
  screens->OpenUI(UIConfig::Quit, {}, UIConfig::kTopIndex);
}
