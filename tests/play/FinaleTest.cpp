// The finale after the last riddle, on the real gameplay screen with the
// test ad network: its numbers come from what is stored, and "Play again"
// goes back to level 1 with the progress and the record kept.
#include <gtest/gtest.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/PlayRecord.h"
#include "game/screens/FinaleController.h"
#include "game/screens/GameplayUIController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

class Finale : public ToolsBoot {
 protected:
  void SetUp() override {
    engine::AdNetworkSettings fill;
    fill.mode = engine::AdMode::Fill;
    engine::AdNetwork::Configure(fill);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    engine::AdNetwork::Configure({});
  }

  FinaleController* Shown() const {
    auto* finale = dynamic_cast<FinaleController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::Finale));
    return finale && finale->gameObject()->activeInHierarchy() ? finale : nullptr;
  }
  // Waits out the win presentation and presses Next.
  void NextAfterWin() {
    ASSERT_TRUE(StepUntil([this] { return GameBoot::Shown("Bottom/NextButton"); }, 8))
        << "no Next after the win";
    ASSERT_TRUE(Press("Bottom/NextButton"));
    StepSeconds(0.7f);
  }
  // After "Play again": level 1, as a way round (no lesson), progress kept.
  void ExpectBackAtLevelOne(int reached) {
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(LevelIndex(), 1);
    EXPECT_FALSE(GameplayUIController::Ins->TutorialHand->gameObject()->activeSelf());
    EXPECT_TRUE(GameBoot::Shown("Bottom/HintButton"));
    EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), reached);
    EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), reached);
    EXPECT_EQ(engine::Prefs::GetInt("CurPlayingLevel"), 1);
  }
};

// Solved, skipped and hinted on the way; the last level solved: Next opens
// the finale with those numbers.
TEST_F(Finale, TheLastRiddleEndsInTheFinaleWithThePlayersNumbers) {
  BootToGameplay();
  StepSeconds(1);  // the first rewarded video loads
  WinAndWait();    // level 1
  NextAfterWin();
  EXPECT_EQ(Shown(), nullptr);  // not after any level but the last
  ASSERT_EQ(LevelIndex(), 2);

  // Level 11 skipped with a video: the game moves on to 12 by itself.
  ASSERT_TRUE(GameplayUIController::Ins->PlayLevel(11));
  Fail();
  Fail();
  Step();
  ASSERT_TRUE(Press("Bottom/SkipSlot/SkipButton"));
  ASSERT_TRUE(StepUntil([this] { return LevelIndex() == 12; }, 10)) << "the skip never moved on";

  // Level 12 with a hint bought, then solved.
  StepSeconds(1);
  ASSERT_TRUE(Press("Bottom/HintButton"));
  ASSERT_TRUE(StepUntil([this] { return !GameBoot::Shown("Bottom/HintButton"); }, 8)) << "no hint given";
  Solve();
  NextAfterWin();

  FinaleController* finale = Shown();
  ASSERT_NE(finale, nullptr);
  EXPECT_EQ(LevelIndex(), 12);  // the solved picture stays beneath it
  EXPECT_EQ(finale->SolvedText->text, "2 of 12");
  EXPECT_EQ(finale->HintsText->text, "1");
  EXPECT_EQ(finale->SkipsText->text, "1");
  finale->Refresh();  // the clock runs on while the box is up
  const int seconds = PlayRecord::Ins->Read().seconds;
  EXPECT_GE(seconds, 10);
  EXPECT_EQ(finale->TimeText->text, FinaleController::DurationText(seconds));
  EXPECT_EQ(engine::Prefs::GetString("SolvedLevels"), "1,12");
  EXPECT_EQ(engine::Prefs::GetInt("HintsUsed"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("SkipsUsed"), 1);
  EXPECT_GT(engine::Prefs::GetInt("SecondsPlayed"), 0);

  ASSERT_TRUE(finale->PlayAgainButton->Press());
  StepSeconds(0.7f);
  ExpectBackAtLevelOne(12);
  EXPECT_EQ(engine::Prefs::GetString("SolvedLevels"), "1,12");  // the record stays
  EXPECT_EQ(engine::Prefs::GetInt("HintsUsed"), 1);
}

// A store from before the record (progress only, at the last level): the
// levels below it count as solved; a developer win of the last one opens
// the finale, and Escape there plays again as the button does.
TEST_F(Finale, AnOlderStoreCountsTheLevelsItReachedAndBackPlaysAgain) {
  engine::Prefs::SetInt("CurLevel", 12);
  engine::Prefs::SetInt("CurPlayingLevel", 12);
  BootToGameplay();
  ASSERT_EQ(LevelIndex(), 12);
  GameplayUIController::Ins->OnWinLevelButtonClick();  // the developer panel's "win"
  NextAfterWin();
  FinaleController* finale = Shown();
  ASSERT_NE(finale, nullptr);
  EXPECT_EQ(finale->SolvedText->text, "12 of 12");
  EXPECT_EQ(finale->HintsText->text, "0");
  EXPECT_EQ(finale->SkipsText->text, "0");
  EXPECT_EQ(engine::Prefs::GetString("SolvedLevels"), "1-12");

  finale->OnBackClick();
  StepSeconds(0.7f);
  ExpectBackAtLevelOne(12);
}

}  // namespace
