// The settings and rate popups on the real main scene: opened from the
// gameplay screen or by the rate prompt, pressed as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/RatePopupController.h"
#include "game/screens/SettingPopupController.h"
#include "game/services/sound/SoundManager.h"
#include "game/services/store/StaticClass.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/PopupAnimController.h"
#include "tests/play/GameBoot.h"

namespace {

class Popups : public GameBoot {
 protected:
  SettingPopupController* OpenSettings() {
    EXPECT_TRUE(Press("Top/SettingButton"));
    auto* popup = dynamic_cast<SettingPopupController*>(CanvasManager::Ins->GetLoadedUI("Setting"));
    EXPECT_NE(popup, nullptr);
    return popup;
  }

  // Presses a button of a popup; false when it is missing.
  static bool PressIn(BaseUIMenu* popup, const std::string& path) {
    engine::GameObject* go = popup->gameObject()->Find(path);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << path;
    return button && button->Press();
  }

  static std::string Picture(BaseUIMenu* popup, const std::string& path) {
    engine::GameObject* go = popup->gameObject()->Find(path);
    return go ? go->GetComponent<engine::Image>()->sprite : "(missing)";
  }

  // Forgets the effects played so far, so ClickPlayed sees only new ones.
  static void ForgetSounds() {
    for (size_t i = 0; i < SoundManager::Ins->poolSize(); ++i) {
      SoundManager::Ins->pooledSource(i)->Stop();
      SoundManager::Ins->pooledSource(i)->clip = engine::AudioClip();
    }
  }
  static bool ClickPlayed() {
    for (size_t i = 0; i < SoundManager::Ins->poolSize(); ++i)
      if (SoundManager::Ins->pooledSource(i)->clip.name() == "Sounds/click") return true;
    return false;
  }

  static float MixerLevel(const char* parameter) {
    float dB = 0;
    EXPECT_TRUE(SoundManager::Ins->mixer()->GetFloat(parameter, dB));
    return dB;
  }
};

constexpr const char* kSoundButton = "Box/SoundRow/SoundButton";
constexpr const char* kMusicButton = "Box/MusicRow/MusicButton";
constexpr const char* kVibrateButton = "Box/VibrateRow/VibrateButton";

// Every button waits out the pop-in, without so much as a click.
TEST_F(Popups, SettingsIgnoreEveryButtonWhileTheyPop) {
  BootToGameplay();
  SettingPopupController* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform()->parent(), CanvasManager::Ins->LayerParent(UILayer::Popup));
  StepSeconds(0.45f);
  ForgetSounds();
  const int vibrations = engine::Device::VibrateCount();
  for (const char* path : {kSoundButton, kMusicButton, kVibrateButton, "Box/MoreGameButton",
                           "Box/RateUsButton", "Box/CloseButton"})
    PressIn(popup, path);
  EXPECT_FALSE(ClickPlayed());
  EXPECT_TRUE(SoundManager::Ins->IsSFXOn());
  EXPECT_TRUE(SoundManager::Ins->IsMusicOn());
  EXPECT_TRUE(GameplayManager::Ins->IsVibrateOn);
  EXPECT_TRUE(engine::Device::OpenedURLs().empty());
  EXPECT_EQ(engine::Device::VibrateCount(), vibrations);

  StepSeconds(0.1f);
  EXPECT_FALSE(popup->IsAnimating());
  ASSERT_TRUE(PressIn(popup, "Box/CloseButton"));
  EXPECT_TRUE(ClickPlayed());
  StepSeconds(0.45f);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  ForgetSounds();
  PressIn(popup, kSoundButton);  // while it shrinks away
  EXPECT_FALSE(ClickPlayed());
  EXPECT_TRUE(SoundManager::Ins->IsSFXOn());
  StepSeconds(0.1f);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// A popup whose box lost its animation still opens and closes, at once, and
// says so once for each pop; the buttons are never left waiting.
TEST_F(Popups, APopupWithoutItsAnimationOpensAndClosesAtOnce) {
  BootToGameplay();
  SettingPopupController* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  StepSeconds(0.6f);
  ASSERT_TRUE(PressIn(popup, "Box/CloseButton"));
  StepSeconds(0.6f);
  popup->Anim.Reset();
  engine::Log::StartCapture();
  ASSERT_EQ(OpenSettings(), popup);
  EXPECT_FALSE(popup->IsAnimating());
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  ASSERT_TRUE(PressIn(popup, "Box/CloseButton"));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(engine::Log::CapturedErrors("no Anim; no pop animation"), 2);
  engine::Log::StopCapture();
}
// Each switch flips its state, stores 1 or 0, applies it at once and shows
// picture 1 for on and 0 for off; a stored 2 reads as off.
TEST_F(Popups, EachSwitchFlipsItsPreferenceAndPicture) {
  struct Switch {
    const char* button;
    const char* key;
    const char* onPicture;
    const char* offPicture;
    std::function<bool()> isOn;
    const char* mixerParameter;  // nullptr: vibration
  };
  const std::vector<Switch> switches = {
      {kSoundButton, "IsSFXOn", "ui/switch_sound_on", "ui/switch_sound_off",
       [] { return SoundManager::Ins->IsSFXOn(); }, "SFXVol"},
      {kMusicButton, "IsMusicOn", "ui/switch_music_on", "ui/switch_music_off",
       [] { return SoundManager::Ins->IsMusicOn(); }, "MusicVol"},
      {kVibrateButton, "VibrateOn", "ui/switch_vibrate_on", "ui/switch_vibrate_off",
       [] { return GameplayManager::Ins->IsVibrateOn; }, nullptr},
  };
  for (const int stored : {-1, 2}) {  // -1: a fresh profile
    SCOPED_TRACE(stored);
    TearDown();
    SetUp();
    if (stored >= 0)
      for (const Switch& s : switches) engine::Prefs::SetInt(s.key, stored);
    BootToGameplay();
    SettingPopupController* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.55f);
    for (const Switch& s : switches) {
      SCOPED_TRACE(s.key);
      bool on = stored < 0;
      EXPECT_EQ(s.isOn(), on);
      EXPECT_EQ(Picture(popup, s.button), on ? s.onPicture : s.offPicture);
      for (int press = 0; press < 2; ++press) {
        ForgetSounds();
        ASSERT_TRUE(PressIn(popup, s.button));
        on = !on;
        EXPECT_TRUE(ClickPlayed());
        EXPECT_EQ(s.isOn(), on);
        EXPECT_EQ(engine::Prefs::GetInt(s.key), on ? 1 : 0);
        EXPECT_EQ(Picture(popup, s.button), on ? s.onPicture : s.offPicture);
        if (s.mixerParameter) {
          const float onLevel =
              s.mixerParameter[0] == 'S' ? SoundManager::Ins->onSFXVol : SoundManager::Ins->onMusicVol;
          EXPECT_FLOAT_EQ(MixerLevel(s.mixerParameter), on ? onLevel : SoundManager::kOffVol);
        }
      }
    }
    // A vibration switched on buzzes a failed attempt again.
    const int vibrations = engine::Device::VibrateCount();
    Fail();
    EXPECT_EQ(engine::Device::VibrateCount(), vibrations + (GameplayManager::Ins->IsVibrateOn ? 1 : 0));
  }
}

TEST_F(Popups, ReopenedSettingsShowTheCurrentStates) {
  BootToGameplay();
  SettingPopupController* popup = OpenSettings();
  StepSeconds(0.55f);
  PressIn(popup, kMusicButton);
  PressIn(popup, "Box/CloseButton");
  StepSeconds(0.55f);
  ASSERT_FALSE(popup->gameObject()->activeSelf());
  ASSERT_EQ(OpenSettings(), popup);  // the same popup, popping in again from nothing
  EXPECT_EQ(popup->Anim->Box->localScale().x, 0.f);
  StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(popup->Anim->Box->localScale().x, 1.f);
  EXPECT_EQ(Picture(popup, kMusicButton), "ui/switch_music_off");
  EXPECT_EQ(Picture(popup, kSoundButton), "ui/switch_sound_on");
}

// More games and rate us both open the store page here (no more-games link
// is stored); the popup stays open.
TEST_F(Popups, StoreButtonsOpenTheStorePage) {
  BootToGameplay();
  SettingPopupController* popup = OpenSettings();
  StepSeconds(0.55f);
  ASSERT_TRUE(PressIn(popup, "Box/MoreGameButton"));
  EXPECT_EQ(engine::Prefs::GetInt("IsRate"), 1);
  engine::Prefs::DeleteKey("IsRate");
  ASSERT_TRUE(PressIn(popup, "Box/RateUsButton"));
  EXPECT_EQ(engine::Prefs::GetInt("IsRate"), 1);
  EXPECT_EQ(engine::Device::OpenedURLs(),
            (std::vector<std::string>{StaticClass::StoreLink(), StaticClass::StoreLink()}));
  StepSeconds(1.f);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
}

class RatePopup : public Popups {
 protected:
  // Wins levels until the rate prompt opens (or `wins` wins pass); the
  // number of wins it took, 0 for never.
  int WinUntilThePromptOpens(int wins) {
    for (int win = 1; win <= wins; ++win) {
      Solve();
      StepSeconds(2.05f);
      if (Rate() && Rate()->gameObject()->activeSelf()) return win;
      EXPECT_TRUE(Press("Bottom/NextButton"));
    }
    return 0;
  }
  static RatePopupController* Rate() {
    return dynamic_cast<RatePopupController*>(CanvasManager::Ins->GetLoadedUI("Rate"));
  }
};

// Rating opens the store page at once, hides the popup 0.5 s later, and the
// prompt never comes back; closing it brings it back on the fourth next win.
TEST_F(RatePopup, RateButtonEndsThePromptCloseButtonPostponesIt) {
  BootToGameplay();
  ASSERT_EQ(WinUntilThePromptOpens(4), 4);
  RatePopupController* rate = Rate();
  EXPECT_TRUE(rate->IsAnimating());
  ForgetSounds();
  PressIn(rate, "Box/RateButton");
  PressIn(rate, "Box/CloseButton");
  EXPECT_FALSE(ClickPlayed());
  EXPECT_TRUE(engine::Device::OpenedURLs().empty());
  StepSeconds(0.55f);

  ASSERT_TRUE(PressIn(rate, "Box/CloseButton"));
  EXPECT_TRUE(ClickPlayed());
  EXPECT_TRUE(engine::Device::OpenedURLs().empty());
  StepSeconds(0.55f);
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  ASSERT_TRUE(Press("Bottom/NextButton"));
  EXPECT_EQ(WinUntilThePromptOpens(8), 4);

  StepSeconds(0.55f);
  ASSERT_TRUE(PressIn(rate, "Box/RateButton"));
  EXPECT_EQ(engine::Device::OpenedURLs(), std::vector<std::string>{StaticClass::StoreLink()});
  EXPECT_EQ(engine::Prefs::GetInt("IsRate"), 1);
  EXPECT_TRUE(rate->gameObject()->activeSelf());
  PressIn(rate, "Box/RateButton");  // while it shrinks: nothing
  EXPECT_EQ(engine::Device::OpenedURLs().size(), 1u);
  StepSeconds(0.45f);
  EXPECT_TRUE(rate->gameObject()->activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  ASSERT_TRUE(Press("Bottom/NextButton"));
  EXPECT_EQ(WinUntilThePromptOpens(9), 0);
}

}  // namespace
