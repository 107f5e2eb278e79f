#include "game/screens/RatePopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/services/sound/SoundManager.h"
#include "game/services/store/StaticClass.h"
#include "game/ui/PopupAnimController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<RatePopupController>(
    "RatePopupController", {{"OnRateButtonClick", &RatePopupController::OnRateButtonClick},
                            {"OnCloseButtonClick", &RatePopupController::OnCloseButtonClick}});

}  // namespace

void RatePopupController::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("Anim", Anim);
  v.Field("RateButton", RateButton);
  v.Field("CloseButton", CloseButton);
}

// Pops in or shrinks away; the buttons are ignored until it is over. A
// popup without its animation still opens and closes, at once.
void RatePopupController::Animate(bool close) {
  IsAnimRuning = true;
  const engine::Handle<RatePopupController> self(this);
  auto done = [self, close] {
    if (!self) return;
    self->IsAnimRuning = false;
    if (close) self->Close();
  };
  PopupAnimController* anim = Anim.Get();
  if (!anim) {
    engine::Log::Error("RatePopupController on " + gameObject()->Path() + ": no Anim; no pop animation");
    done();
    return;
  }
  if (close)
    anim->Close(done, 0);
  else
    anim->Open(done, 0);
}

void RatePopupController::Init(const InitParams&) { Animate(false); }

void RatePopupController::Start() {
  if (engine::Button* b = RateButton.Get()) b->onClick.Subscribe(this, [this] { OnRateButtonClick(); });
  if (engine::Button* b = CloseButton.Get()) b->onClick.Subscribe(this, [this] { OnCloseButtonClick(); });
}

void RatePopupController::OnRateButtonClick() {
  if (IsAnimRuning) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  StaticClass::RateApp();
  Animate(true);
}

void RatePopupController::OnCloseButtonClick() {
  if (IsAnimRuning) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  Animate(true);
}
