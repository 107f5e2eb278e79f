#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/play/GameBoot.h"

namespace {

class GameplayScreen : public GameBoot {
 protected:
  // Progress of `count` out of the fixture's 4.
  static void Report(int count, bool HaveEffect) {
    GameplayManager::Ins->UpdateFillBar(TestVerdict{.count = count}, HaveEffect);
  }
};

TEST_F(GameplayScreen, BarAnimatesUpwardsAndJumpsOtherwise) {
  BootToGameplay();
  Report(2, true);  // 0 -> 0.5 takes 0.5 s
  StepSeconds(0.25f);
  EXPECT_TRUE(engine::Tweens::IsTweening("FillBarUpdate"));
  EXPECT_GT(BarFill(), 0.1f);
  EXPECT_LT(BarFill(), 0.5f);
  EXPECT_NE(BarText(), "0%");
  EXPECT_NE(BarText(), "50%");
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(BarFill(), 0.5f);
  EXPECT_EQ(BarText(), "50%");

  Report(3, true);
  StepSeconds(0.3f);
  ASSERT_FLOAT_EQ(BarFill(), 0.75f);
  Report(1, true);  // not above the current value: at once
  EXPECT_FLOAT_EQ(BarFill(), 0.25f);
  EXPECT_EQ(BarText(), "25%");

  Report(4, true);
  StepSeconds(0.2f);
  Report(2, false);  // stops the running rise and shows the value at once
  EXPECT_FALSE(engine::Tweens::IsTweening("FillBarUpdate"));
  EXPECT_FLOAT_EQ(BarFill(), 0.5f);
  EXPECT_EQ(BarText(), "50%");
  StepSeconds(1.f);
  EXPECT_FLOAT_EQ(BarFill(), 0.5f);
}

// A new level starts with an empty bar however it was reached: a replayed
// level is a fresh try.
TEST_F(GameplayScreen, ReplayAndGoToBothEmptyTheBar) {
  BootToGameplay();
  GoTo("5");
  Report(2, false);
  TestLevelController* before = Level();
  GameplayUIController::Ins->OnReplayLevelButtonClick();
  EXPECT_NE(Level(), before);
  EXPECT_EQ(LevelIndex(), 5);
  EXPECT_EQ(BarText(), "0%");
  Report(2, false);
  GoTo("3");
  EXPECT_EQ(BarText(), "0%");
  EXPECT_FLOAT_EQ(BarFill(), 0.f);
}

// No level behind the first or past the last: one error line, and the level
// being played, its bar and its buttons stay as they were.
TEST_F(GameplayScreen, OutOfRangeNavigationKeepsTheLevel) {
  BootToGameplay();
  GoTo("1");  // opens the developer panel
  TestLevelController* live = Level();
  Report(2, false);

  Press("DevPanel/Panel/PrevButton");
  EXPECT_EQ(Level(), live);
  EXPECT_EQ(LevelIndex(), 1);
  EXPECT_EQ(engine::Log::CapturedErrors("level 0 does not exist"), 1);

  for (const char* typed : {"0", "13", "abc", "", "3x", "-2", "99999999999"}) {
    const int errors = engine::Log::CapturedErrors();
    GoTo(typed);
    EXPECT_EQ(engine::Log::CapturedErrors(), errors + 1) << typed;
    EXPECT_EQ(Level(), live) << typed;
  }
  EXPECT_EQ(BarText(), "50%");
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL 1");
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(Level(), live);
}

TEST_F(GameplayScreen, TutorialStartsOnTheTeachingLevels) {
  BootToGameplay();
  struct Case {
    int level;
    bool hintButton;  // the hint button shows
    int hints;        // hints the level was given
    bool hand;        // the tutorial hand plays
  };
  const Case cases[] = {{1, false, 1, true}, {2, false, 1, true},  {3, true, 0, true},  {4, false, 1, true},
                        {5, true, 0, false}, {10, false, 1, true}, {11, true, 0, false}};
  for (const Case& c : cases) {
    GoTo(std::to_string(c.level));
    ASSERT_EQ(LevelIndex(), c.level);
    EXPECT_EQ(Shown("Bottom/HintButton"), c.hintButton) << c.level;
    EXPECT_EQ(Level()->hints, c.hints) << c.level;
    TutorialController* hand = GameplayUIController::Ins->TutorialHand.Get();
    EXPECT_EQ(hand->gameObject()->activeSelf(), c.hand) << c.level;
    if (c.hand) {
      EXPECT_TRUE(hand->IsTutorialOn()) << c.level;
    }
  }
}

// From a fresh start the next button shows the hint hand on every fourth
// level it opens.
TEST_F(GameplayScreen, HintHandComesBackEveryFourthNextPress) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay(13);  // eight Nexts from 5 stop short of the last level and its finale
  std::string pattern;
  for (int press = 1; press <= 8; ++press) {
    WinAndWait();
    ASSERT_TRUE(Press("Bottom/NextButton"));
    pattern += GameplayUIController::Ins->HintHand->activeSelf() ? 'H' : '.';
  }
  EXPECT_EQ(pattern, "...H...H");
}

TEST_F(GameplayScreen, EveryLevelShowsItsQuestion) {
  BootToGameplay();
  for (int level = 1; level <= 12; ++level) {
    GoTo(std::to_string(level));
    EXPECT_EQ(GameplayUIController::Ins->LevelCommentText->text, "Riddle number " + std::to_string(level));
  }
}

TEST_F(GameplayScreen, OpeningWithoutALevelNumberPlaysLevelOne) {
  BootToGameplay();
  GoTo("6");
  for (const InitParams& params : {InitParams{}, InitParams{std::string("6")}, InitParams{6.f}}) {
    const int errors = engine::Log::CapturedErrors("element 0 is not a level number");
    GameplayUIController::Ins->Init(params);
    EXPECT_EQ(LevelIndex(), 1);
    EXPECT_EQ(engine::Log::CapturedErrors("element 0 is not a level number"), errors + 1);
    GoTo("6");
  }
}

// A game over shows the failure mark for the level's show time less 0.8 s.
TEST_F(GameplayScreen, GameOverShowsTheFailureMarkForItsTime) {
  engine::Prefs::SetInt("CurPlayingLevel", 5);
  BootToGameplay();
  for (const float showTime : {1.5f, 0.5f}) {
    SCOPED_TRACE(showTime);
    GameplayManager::Ins->Lose.Raise(showTime);
    EXPECT_TRUE(Shown("Marks/LoseIcon"));
    EXPECT_FALSE(Shown("Marks/CheckIcon"));
    EXPECT_TRUE(Shown("Bottom/HintButton"));  // a wrong answer is when the hint is needed
    EXPECT_FALSE(Shown("Bottom/NextButton"));
    EXPECT_FALSE(GameplayUIController::IsAnimRuning);
    const float shownFor = std::max(0.f, showTime - 0.8f);
    if (shownFor > 0) {
      StepSeconds(shownFor - 0.05f);
      EXPECT_TRUE(Shown("Marks/LoseIcon"));
    }
    StepSeconds(0.1f);
    EXPECT_FALSE(Shown("Marks/LoseIcon"));
    EXPECT_TRUE(Shown("Bottom/HintButton"));
  }
}

TEST_F(GameplayScreen, HintButtonGivesTheHintOnce) {
  struct Case {
    int level;
    bool tutorialStops;
  };
  for (const Case c : {Case{3, true}, Case{5, false}}) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    engine::Prefs::SetInt("CurPlayingLevel", c.level);
    BootToGameplay();
    ASSERT_TRUE(Press("Bottom/HintButton"));
    // Other levels buy the hint with a rewarded video, which closes itself
    // headless after its run.
    if (!c.tutorialStops) StepSeconds(7);
    EXPECT_EQ(Level()->hints, 1);
    EXPECT_FALSE(Shown("Bottom/HintButton"));
    if (c.tutorialStops) {
      EXPECT_FALSE(GameplayUIController::Ins->TutorialHand->IsTutorialOn());
    }
  }
}

TEST_F(GameplayScreen, DeveloperPanelTogglesWithF1) {
  BootToGameplay();
  // Tests run without a platform, so the input phase is stepped by hand.
  const auto pressF1 = [this] {
    engine::Input::QueueKey("F1");
    engine::Input::Update();
    Step();
    engine::Input::Update();
    Step();
  };
  EXPECT_FALSE(Shown("DevPanel/Panel"));
  pressF1();
  EXPECT_TRUE(Shown("DevPanel/Panel"));
  pressF1();
  EXPECT_FALSE(Shown("DevPanel/Panel"));
}

}  // namespace
