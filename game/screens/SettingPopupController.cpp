/*
 * Drives a popup with three on/off switches, two buttons that call StaticClass and a close button.
 * Start subscribes the buttons and then paints the switches from the current state of SoundManager
 * and GameplayManager. Later a switch press toggles the state in the manager and repaints from the
 * value the toggle returns. The popup keeps no copy of a setting, so its pictures follow the
 * managers. The click handlers ask AcceptPress before they act.
 */
#include "game/screens/SettingPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/services/sound/SoundManager.h"
#include "game/services/store/StaticClass.h"

namespace {

const bool kRegistered = engine::RegisterComponent<SettingPopupController>(
    "SettingPopupController", {{"OnCloseButtonClick", &SettingPopupController::OnCloseButtonClick},
                               {"OnSoundButtonClick", &SettingPopupController::OnSoundButtonClick},
                               {"OnMusicButtonClick", &SettingPopupController::OnMusicButtonClick},
                               {"OnVibrateButtonClick", &SettingPopupController::OnVibrateButtonClick},
                               {"OnMoreGameButtonClick", &SettingPopupController::OnMoreGameButtonClick},
                               {"OnRateUsButtonClick", &SettingPopupController::OnRateUsButtonClick}});

}  // namespace

void SettingPopupController::Fields(engine::FieldVisitor& v) {
  PopupMenu::Fields(v);
  v.Field("CloseButton", CloseButton);
  v.Field("SoundButton", SoundButton);
  v.Field("MusicButton", MusicButton);
  v.Field("VibrateButton", VibrateButton);
  v.Field("MoreGameButton", MoreGameButton);
  v.Field("RateUsButton", RateUsButton);
  v.Field("SoundSprites", SoundSprites);
  v.Field("MusicSprites", MusicSprites);
  v.Field("VibrateSprites", VibrateSprites);
}

void SettingPopupController::Init(const InitParams&) { Pop(false); }

void SettingPopupController::Start() {
  // The subscribed lambda captures `this` and the member pointer by value, so it stays valid after
  // this helper has gone; `button` is needed only during the call. A handle without a button is
  // skipped.
  const auto listen = [this](const engine::Handle<engine::Button>& button,
                             void (SettingPopupController::*handler)()) {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
  };
  listen(CloseButton, &SettingPopupController::OnCloseButtonClick);
  listen(SoundButton, &SettingPopupController::OnSoundButtonClick);
  listen(MusicButton, &SettingPopupController::OnMusicButtonClick);
  listen(VibrateButton, &SettingPopupController::OnVibrateButtonClick);
  listen(MoreGameButton, &SettingPopupController::OnMoreGameButtonClick);
  listen(RateUsButton, &SettingPopupController::OnRateUsButtonClick);

  SoundManager* sound = SoundManager::Ins;
  // With no SoundManager the && stops before the pointer is used, and both sound switches show
  // their off picture.
  ShowSwitch(SoundButton, SoundSprites, sound && sound->IsSFXOn(), "SoundSprites");
  ShowSwitch(MusicButton, MusicSprites, sound && sound->IsMusicOn(), "MusicSprites");
  ShowSwitch(VibrateButton, VibrateSprites, GameplayManager::Ins && GameplayManager::Ins->IsVibrateOn,
             "VibrateSprites");
}

// Finds the Image on the button's own object and gives it the off or the on picture. A missing
// button or Image ends the call silently, while a short picture list is logged; `name` serves only
// that message.
void SettingPopupController::ShowSwitch(const engine::Handle<engine::Button>& button,
                                        const std::vector<std::string>& sprites, bool on, const char* name) {
  engine::Button* b = button.Get();
  engine::Image* image = b ? b->gameObject()->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  const size_t index = on ? 1 : 0;
  // Keeps the index inside the list. With a single picture, off still works (0 < 1), but on (1 >=
  // 1) logs the error and leaves the old picture in place.
  if (index >= sprites.size()) {
    engine::Log::Error(std::string("SettingPopupController: ") + name + " holds " +
                       std::to_string(sprites.size()) + " pictures; the switch needs an off and an on one");
    return;
  }
  image->sprite = sprites[index];
}

void SettingPopupController::OnSoundButtonClick() {
  // AcceptPress is asked first, even when there is no manager; the manager test then protects the
  // call below.
  if (!AcceptPress() || !SoundManager::Ins) return;
  // The toggle runs while the arguments are worked out, and its result is taken as the new state,
  // so the picture is chosen after the change.
  ShowSwitch(SoundButton, SoundSprites, SoundManager::Ins->TurnOnOffSFX(), "SoundSprites");
}

void SettingPopupController::OnMusicButtonClick() {
  if (!AcceptPress() || !SoundManager::Ins) return;
  ShowSwitch(MusicButton, MusicSprites, SoundManager::Ins->TurnOnOffMusic(), "MusicSprites");
}

void SettingPopupController::OnVibrateButtonClick() {
  if (!AcceptPress() || !GameplayManager::Ins) return;
  ShowSwitch(VibrateButton, VibrateSprites, GameplayManager::Ins->TurnOnOffVibrate(), "VibrateSprites");
}

void SettingPopupController::OnMoreGameButtonClick() {
  if (AcceptPress()) StaticClass::MoreGame();
}

void SettingPopupController::OnRateUsButtonClick() {
  // Unlike the handler in RatePopupController, this one does not pop the popup out afterwards.
  if (AcceptPress()) StaticClass::RateApp();
}

void SettingPopupController::OnCloseButtonClick() {
  if (AcceptPress()) Pop(true);
}
