// The hint button, its wiggling icons and the hint hand on the real main
// scene, with and without an ad controller.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/ads/AdController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/play/GameBoot.h"

namespace {

class HintFlow : public GameBoot {
 protected:
  // The test network has nothing to show: every rewarded video asked for is
  // reported as not watched.
  void SetUp() override {
    engine::AdNetworkSettings none;
    none.mode = engine::AdMode::NoFill;
    engine::AdNetwork::Configure(none);
    GameBoot::SetUp();
  }
  void TearDown() override {
    GameBoot::TearDown();
    engine::AdNetwork::Configure({});
  }
  // The scene's ad controller.
  void AddAdController() {
    ads = AdController::Ins;
    ASSERT_NE(ads, nullptr);
  }
  // The game without an ad controller at all.
  void RemoveAdController() {
    if (AdController::Ins) engine::Destroy(AdController::Ins->gameObject());
    Step();
    ASSERT_EQ(AdController::Ins, nullptr);
  }
  engine::GameObject* HintHand() const { return GameplayUIController::Ins->HintHand.Get(); }
  AdController* ads = nullptr;
};

// Level 3 teaches the button: the hint comes at once, even with ads around,
// and the hand that pointed at the button goes.
TEST_F(HintFlow, TeachingLevelGivesTheHintWithoutAnAd) {
  engine::Prefs::SetInt("CurPlayingLevel", 3);
  BootToGameplay();
  AddAdController();
  TutorialController* hand = GameplayUIController::Ins->TutorialHand.Get();
  ASSERT_TRUE(hand->IsTutorialOn());
  ASSERT_TRUE(Press("Bottom/HintButton"));
  EXPECT_EQ(Level()->hints, 1);
  EXPECT_FALSE(Shown("Bottom/HintButton"));
  EXPECT_FALSE(hand->IsTutorialOn());
  EXPECT_FALSE(hand->gameObject()->activeSelf());
}

// Without an ad controller any level's hint is free; the hint-hand count
// towards the next showing is left as it was.
TEST_F(HintFlow, WithoutAdsAnyPressGivesTheHint) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay();
  RemoveAdController();
  for (int level : {5, 6, 7}) {
    SCOPED_TRACE(level);
    ASSERT_EQ(LevelIndex(), level);
    HintHand()->SetActive(true);  // as after a failed attempt
    const int count = GameplayUIController::Ins->numLevelPlayShowHandCount();
    ASSERT_TRUE(Press("Bottom/HintButton"));
    EXPECT_EQ(Level()->hints, 1);
    EXPECT_FALSE(Shown("Bottom/HintButton"));
    EXPECT_FALSE(HintHand()->activeSelf());
    EXPECT_EQ(GameplayUIController::Ins->numLevelPlayShowHandCount(), count);
    WinAndWait();
    ASSERT_TRUE(Press("Bottom/NextButton"));
  }
}

// A video that is not watched to the end buys nothing: the button stays for
// another try, and the hint hand keeps pointing at it.
TEST_F(HintFlow, UnwatchedVideoLeavesTheButton) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay();
  AddAdController();
  HintHand()->SetActive(true);
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(Press("Bottom/HintButton"));
    Step();
    EXPECT_EQ(Level()->hints, 0);
    EXPECT_TRUE(Shown("Bottom/HintButton"));
    EXPECT_TRUE(HintHand()->activeSelf());
  }
}

// The hand starts beside the button at x 102, sways out to 124 in 0.5 s and
// back in another 0.5 s, and starts over from 102 whenever it is shown again.
TEST_F(HintFlow, HintHandSwaysBesideTheButton) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay();
  engine::RectTransform* rect = HintHand()->rectTransform();
  for (int showing = 0; showing < 2; ++showing) {
    HintHand()->SetActive(true);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 102.f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 5.f);
    StepSeconds(0.25f);
    EXPECT_NEAR(rect->anchoredPosition.x, 113.f, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(rect->anchoredPosition.x, 124.f, 0.01f);
    StepSeconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, 102.f, 0.01f);
    StepSeconds(0.3f);
    HintHand()->SetActive(false);
  }
  int startLines = 0;
  for (const engine::LogLine& line : engine::Log::Captured()) startLines += line.text == "StartPos(102, 5)";
  EXPECT_EQ(startLines, 2);
}

// The hint icon wiggles for 0.6 s after every 2 s pause, the video icon after
// every 4 s, both counted from when the button shows.
TEST_F(HintFlow, HintButtonIconsWiggleAtTheirIntervals) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay();
  engine::GameObject* button = GameplayUIController::Ins->HintButton->gameObject();
  engine::Transform* hintIcon = button->transform()->Find("Icon");
  engine::Transform* videoIcon = button->transform()->Find("VideoIcon");
  button->SetActive(false);
  button->SetActive(true);
  struct Case {
    float at;  // seconds since the button showed
    bool hintTurned, videoTurned;
  };
  const Case cases[] = {{1.9f, false, false}, {2.15f, true, false}, {2.7f, false, false},
                        {3.9f, false, false}, {4.25f, false, true}, {4.75f, true, false},
                        {5.3f, false, false}};
  float now = 0;
  for (const Case& c : cases) {
    StepSeconds(c.at - now);
    now = c.at;
    EXPECT_EQ(hintIcon->localRotation() != 0, c.hintTurned) << c.at << " s: " << hintIcon->localRotation();
    EXPECT_EQ(videoIcon->localRotation() != 0, c.videoTurned) << c.at << " s: " << videoIcon->localRotation();
  }
}

}  // namespace
