// The rewarded skip on the real gameplay screen with the test ad network:
// offered after two failed attempts from level 5 on, a watched video wins
// the level, shows its solution and moves on, no video leaves the player
// where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/SkipLevelButton.h"
#include "game/services/ads/AdController.h"
#include "tests/play/ToolsBoot.h"

namespace {

class SkipLevel : public ToolsBoot {
 protected:
  void TearDown() override {
    ToolsBoot::TearDown();
    engine::AdNetwork::Configure({});
  }
  void BootWithAds(engine::AdMode mode) {
    engine::AdNetworkSettings s;
    s.mode = mode;
    engine::AdNetwork::Configure(s);
    BootToGameplay();
    StepSeconds(1);  // the first rewarded video loads
  }
  void PlayLevel(int level) {
    ASSERT_TRUE(GameplayUIController::Ins->PlayLevel(level));
    Step(2);
  }
  bool SkipShown() const { return Shown("Bottom/SkipSlot/SkipButton"); }
  std::string Analytics() const {
    std::ifstream in(folder + "/analytics.jsonl");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(SkipLevel, OfferedAfterTwoFailuresFromLevelFiveOn) {
  struct Case {
    int level;
    int failures;
    bool offered;
  };
  const Case cases[] = {{5, 1, false}, {5, 2, true},  {6, 3, true},
                        {4, 2, false}, {1, 5, false}, {3, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(SkipLevelButton::Offered(c.level, c.failures), c.offered) << c.level;

  BootWithAds(engine::AdMode::Fill);
  PlayLevel(4);
  Fail();
  Fail();
  Step();
  EXPECT_FALSE(SkipShown());
  PlayLevel(6);
  Fail();
  Step();
  EXPECT_FALSE(SkipShown());
  Fail();
  Step();
  EXPECT_TRUE(SkipShown());
  // A new level counts again from nothing.
  PlayLevel(7);
  EXPECT_FALSE(SkipShown());
}

TEST_F(SkipLevel, AWatchedVideoWinsTheLevelAndMovesOn) {
  BootWithAds(engine::AdMode::Fill);
  engine::Prefs::SetInt("CurLevel", 6);
  PlayLevel(6);
  Fail();
  Fail();
  Step();
  ASSERT_TRUE(SkipShown());
  engine::Log::StartCapture();
  ASSERT_TRUE(Press("Bottom/SkipSlot/SkipButton"));
  ASSERT_TRUE(StepUntil([] { return GameplayManager::Ins->IsWin; }, 8)) << "the video never rewarded";
  // The skip is on disk before its analytics line is written.
  const std::vector<engine::LogLine> lines = engine::Log::Captured();
  const auto skipped = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
    return l.text == "Analytics: skip_level_6";
  });
  ASSERT_NE(skipped, lines.end());
  ASSERT_NE(skipped, lines.begin());
  EXPECT_EQ((skipped - 1)->text, "Progress saved: CurLevel 7, CurPlayingLevel 7");
  // The skipped level shows its solution first, with no win mark over it.
  EXPECT_EQ(LevelIndex(), 6);
  EXPECT_EQ(GameBoot::Level()->ends, 1);
  EXPECT_FALSE(Shown("Marks/CheckIcon"));
  EXPECT_FALSE(Shown("Bottom/NextButton"));
  // Once the video has closed, the player has 1.5 s to look at the solution.
  ASSERT_TRUE(StepUntil([] { return engine::AdNetwork::Showing() == engine::AdKind::None; }, 3));
  StepSeconds(1.4f);
  EXPECT_EQ(LevelIndex(), 6);
  ASSERT_TRUE(StepUntil([this] { return LevelIndex() == 7; }, 0.3f));
  EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), 7);
  EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), 7);
  EXPECT_NE(Analytics().find("\"skip_level_6\""), std::string::npos) << Analytics();
  EXPECT_FALSE(SkipShown());
  EXPECT_FALSE(GameplayUIController::IsAnimRuning);
}

TEST_F(SkipLevel, WithoutAVideoNothingHappens) {
  BootWithAds(engine::AdMode::NoFill);
  PlayLevel(6);
  Fail();
  Fail();
  Step();
  ASSERT_TRUE(SkipShown());
  ASSERT_TRUE(Press("Bottom/SkipSlot/SkipButton"));
  StepSeconds(6);
  EXPECT_EQ(LevelIndex(), 6);
  EXPECT_FALSE(GameplayManager::Ins->IsWin);
  EXPECT_EQ(Analytics().find("skip_level"), std::string::npos);
  EXPECT_TRUE(SkipShown());  // the player may try again
}

}  // namespace
