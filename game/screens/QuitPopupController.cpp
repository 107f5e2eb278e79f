#include "game/screens/QuitPopupController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/services/sound/SoundManager.h"
#include "game/ui/PopupAnimController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<QuitPopupController>(
    "QuitPopupController", {{"OnQuitButtonClick", &QuitPopupController::OnQuitButtonClick},
                            {"OnStayButtonClick", &QuitPopupController::OnStayButtonClick}});

}  // namespace

void QuitPopupController::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("Anim", Anim);
  v.Field("QuitButton", QuitButton);
  v.Field("StayButton", StayButton);
}

void QuitPopupController::Start() {
  if (engine::Button* b = QuitButton.Get()) b->onClick.Subscribe(this, [this] { OnQuitButtonClick(); });
  if (engine::Button* b = StayButton.Get()) b->onClick.Subscribe(this, [this] { OnStayButtonClick(); });
}

void QuitPopupController::Init(const InitParams&) {
  closing = false;
  if (PopupAnimController* anim = Anim.Get()) anim->Open({}, 0);
}

void QuitPopupController::OnBackClick() { OnStayButtonClick(); }

void QuitPopupController::OnQuitButtonClick() {
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  engine::Log::Info("Quit: the player chose to leave");
  engine::Engine::Get().RequestQuit();
}

void QuitPopupController::OnStayButtonClick() {
  if (closing) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  PopupAnimController* anim = Anim.Get();
  if (!anim) {
    Close();
    return;
  }
  closing = true;
  const engine::Handle<QuitPopupController> self(this);
  anim->Close(
      [self] {
        if (!self) return;
        self->closing = false;
        self->Close();
      },
      0);
}
