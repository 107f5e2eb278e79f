// The hint button buys the hint with a rewarded video, end to end through
// the real main scene headless: on level 5 with the test network filling,
// the hint comes after the video; with nothing to show, or a video closed
// early, there is no hint and the button stays for another try.
#include <gtest/gtest.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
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
  StepSeconds(6);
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
  StepSeconds(3);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(Level()->hints, hintsBefore);
  EXPECT_TRUE(Shown("Bottom/HintButton"));
  StepSeconds(1);  // the next video has loaded
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(AdNetwork::Stats().rewardedShows, 2);
}

}  // namespace
