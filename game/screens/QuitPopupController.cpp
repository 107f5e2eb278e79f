/*
 * Wires the two buttons of a confirmation popup to their handlers and carries out one of two
 * answers: asking the engine to quit, or popping the box out. Init pops the box in and Start
 * subscribes the buttons. The back action shares the stay button's path, so both obey the same
 * closing check.
 */
#include "game/screens/QuitPopupController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/services/sound/SoundManager.h"

namespace {

// Initialising this constant runs the registration; the strings are the names the two handlers are
// registered under.
const bool kRegistered = engine::RegisterComponent<QuitPopupController>(
    "QuitPopupController", {{"OnQuitButtonClick", &QuitPopupController::OnQuitButtonClick},
                            {"OnStayButtonClick", &QuitPopupController::OnStayButtonClick}});

}  // namespace

void QuitPopupController::Fields(engine::FieldVisitor& v) {
  PopupMenu::Fields(v);
  v.Field("QuitButton", QuitButton);
  v.Field("StayButton", StayButton);
}

void QuitPopupController::Start() {
  // An empty handle leaves its button without a listener, and the other one is still wired.
  if (engine::Button* b = QuitButton.Get()) b->onClick.Subscribe(this, [this] { OnQuitButtonClick(); });
  if (engine::Button* b = StayButton.Get()) b->onClick.Subscribe(this, [this] { OnStayButtonClick(); });
}

void QuitPopupController::Init(const InitParams&) { Pop(false); }

void QuitPopupController::OnBackClick() { OnStayButtonClick(); }

void QuitPopupController::OnQuitButtonClick() {
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  engine::Log::Info("Quit: the player chose to leave");
  engine::Engine::Get().RequestQuit();
}

// Escape twice in a row means "keep playing", so only a close already under
// way is waited for.
void QuitPopupController::OnStayButtonClick() {
  // Without this test a press during the closing would play the sound and start the close again.
  if (IsClosing()) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  Pop(true);
}
