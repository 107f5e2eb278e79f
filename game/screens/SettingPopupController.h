#pragma once
// The settings popup ("Setting"): switches for sound effects, music and
// vibration, whose button pictures show their state, a more-games and a
// rate-us button, and a close button. Opened above the gameplay screen by its
// settings button; pops in and out and ignores its buttons meanwhile.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/PopupMenu.h"

namespace engine {
class Button;
}
class SettingPopupController : public PopupMenu {
 public:
  engine::Handle<engine::Button> CloseButton;
  engine::Handle<engine::Button> SoundButton;
  engine::Handle<engine::Button> MusicButton;
  engine::Handle<engine::Button> VibrateButton;
  engine::Handle<engine::Button> MoreGameButton;
  engine::Handle<engine::Button> RateUsButton;
  // The switch pictures: index 0 off, index 1 on.
  std::vector<std::string> SoundSprites;
  std::vector<std::string> MusicSprites;
  std::vector<std::string> VibrateSprites;

  void Init(const InitParams& initParams) override;

  void OnCloseButtonClick();
  void OnSoundButtonClick();
  void OnMusicButtonClick();
  void OnVibrateButtonClick();
  void OnMoreGameButtonClick();
  void OnRateUsButtonClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowSwitch(const engine::Handle<engine::Button>& button, const std::vector<std::string>& sprites,
                  bool on, const char* name);
};
