// The hint button buys the hint with a rewarded video, end to end through
// the real main scene headless: on level 5 with the test network filling,
// the hint comes after the video; with nothing to show, or a video closed
// early, there is no hint, a short line says why, and the button stays for
// another try. The hint hand keeps clear of the skip button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/ads/AdController.h"
#include "tests/play/GameBoot.h"

namespace {

using engine::AdKind;
using engine::AdMode;
using engine::AdNetwork;

class AdsHintFlow : public GameBoot {
 protected:
  void TearDown() override {
    GameBoot::TearDown();
    AdNetwork::Configure({});
  }
  // Boots with the network in `mode` and opens level 5, which has no tutorial.
  void OpenLevelFive(AdMode mode) {
    engine::AdNetworkSettings s;
    s.mode = mode;
    AdNetwork::Configure(s);
    BootToGameplay();
    GoTo("5");
    ASSERT_EQ(LevelIndex(), 5);
    ASSERT_NE(AdController::Ins, nullptr);
    ASSERT_TRUE(Shown("Bottom/HintButton"));
    hintsBefore = Level()->hints;
  }
  // The line the notice box shows, or "" while it is hidden.
  std::string NoticeShown() const {
    return Shown("Notice") ? GameplayUIController::Ins->Notice->text : std::string();
  }
  int hintsBefore = 0;
};

TEST_F(AdsHintFlow, WithFillTheHintComesAfterTheVideo) {
  OpenLevelFive(AdMode::Fill);
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  EXPECT_EQ(Level()->hints, hintsBefore);  // not before the video has run
  StepSeconds(4.5f);
  EXPECT_EQ(Level()->hints, hintsBefore);
  StepSeconds(0.7f);  // the 5 s video reaches its reward
  EXPECT_EQ(Level()->hints, hintsBefore + 1);
  EXPECT_FALSE(Shown("Bottom/HintButton"));
  EXPECT_FALSE(Shown("Bottom/HintButton/HintHand"));
  StepSeconds(1);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(Level()->hints, hintsBefore + 1);
  EXPECT_EQ(LevelIndex(), 5);
}

TEST_F(AdsHintFlow, WithNoFillThereIsNoHintAndTheButtonStays) {
  OpenLevelFive(AdMode::NoFill);
  engine::Log::StartCapture();
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(NoticeShown(), "No video right now \u2014 try again in a moment");
  StepSeconds(6);
  EXPECT_EQ(NoticeShown(), "");
  EXPECT_EQ(Level()->hints, hintsBefore);
  EXPECT_TRUE(Shown("Bottom/HintButton"));
  ASSERT_TRUE(Press("Bottom/HintButton"));  // it can be pressed again
  EXPECT_EQ(Level()->hints, hintsBefore);
  EXPECT_EQ(engine::Log::CapturedErrors(), engine::Log::CapturedErrors("[MAX] Load "));
  int backups = 0;
  for (const engine::LogLine& l : engine::Log::Captured())
    if (l.text == "Show Interstitial backup for rewarded video not available") ++backups;
  EXPECT_EQ(backups, 2);
}

TEST_F(AdsHintFlow, AVideoClosedEarlyGivesNoHintAndASecondPressAsksAgain) {
  OpenLevelFive(AdMode::CloseEarly);
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  EXPECT_EQ(NoticeShown(), "");
  StepSeconds(3);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(NoticeShown(), "Watch to the end to get your hint");
  EXPECT_EQ(Level()->hints, hintsBefore);
  EXPECT_TRUE(Shown("Bottom/HintButton"));
  StepSeconds(1);  // the next video has loaded
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(AdNetwork::Stats().rewardedShows, 2);
}

// After two failures on level 11 the skip comes beside the hint button; the
// hand swinging by the hint button moves to its other side, in either hand.
TEST_F(AdsHintFlow, TheHintHandNeverHidesUnderTheSkipButton) {
  for (const bool leftHanded : {false, true}) {
    OpenLevelFive(AdMode::Fill);
    AccessibilitySettings::Set(AccessibilitySettings::Switch::LeftHanded, leftHanded);
    GoTo("11");
    Fail();
    Step();
    ASSERT_TRUE(Shown("Bottom/HintButton/HintHand"));
    EXPECT_FALSE(Shown("Bottom/SkipSlot/SkipButton"));
    Fail();
    Step(2);
    ASSERT_TRUE(Shown("Bottom/SkipSlot/SkipButton"));
    engine::GameObject* hand = GameplayUIController::Ins->gameObject()->Find("Bottom/HintButton/HintHand");
    engine::GameObject* skip = GameplayUIController::Ins->gameObject()->Find("Bottom/SkipSlot/SkipButton");
    for (int frame = 0; frame < 60; frame += 10) {
      Step(10);
      const engine::Rect a = hand->rectTransform()->WorldBounds();
      const engine::Rect b = skip->rectTransform()->WorldBounds();
      const bool overlap =
          a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(overlap) << (leftHanded ? "left-handed" : "right-handed") << " frame " << frame;
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
