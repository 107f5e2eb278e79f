#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/LoadingController.h"
#include "game/services/sound/SoundManager.h"
#include "game/tools/PlayerController.h"
#include "game/ui/CanvasManager.h"
#include "tests/play/GameBoot.h"

namespace {

class Startup : public GameBoot {};

// The scene's creation step registers every manager before any start step
// runs, so the first start (the progress store's) can reach all of them.
TEST_F(Startup, EveryManagerIsRegisteredBeforeAnyStart) {
  Boot(12, [] {
    EXPECT_NE(DynamicDataManager::Ins, nullptr);
    EXPECT_NE(GameplayManager::Ins, nullptr);
    EXPECT_NE(CanvasManager::Ins, nullptr);
    EXPECT_NE(SoundManager::Ins, nullptr);
    EXPECT_NE(PlayerController::Ins, nullptr);
    EXPECT_FALSE(DynamicDataManager::Ins->IsLoaded);
    EXPECT_EQ(CanvasManager::Ins->GetLoadedUI("Loading"), nullptr);
  });
  Step();
  EXPECT_TRUE(DynamicDataManager::Ins->IsLoaded);
  EXPECT_NE(CanvasManager::Ins->GetLoadedUI("Loading"), nullptr);
}

TEST_F(Startup, LoadingFillsSlidesAwayAndUncoversTheGameplayScreen) {
  Boot();
  StepSeconds(1.5f);
  auto* loading = dynamic_cast<LoadingController*>(CanvasManager::Ins->GetLoadedUI("Loading"));
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->LoadingBarFill.Get(), nullptr);
  EXPECT_NEAR(loading->LoadingBarFill->fillAmount, 0.5f, 0.05f);
  EXPECT_EQ(GameplayUIController::Ins, nullptr);

  StepSeconds(1.6f);  // the bar is full: gameplay opens beneath and the slide starts
  ASSERT_NE(GameplayUIController::Ins, nullptr);
  EXPECT_TRUE(GameplayUIController::IsAnimRuning);
  EXPECT_EQ(GameplayUIController::Ins->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(loading->transform()->GetSiblingIndex(), 1);
  // A button pressed during the slide does nothing.
  GameplayUIController::Ins->OnGoToLevelButtonClick();
  EXPECT_EQ(LevelIndex(), 1);

  StepSeconds(0.6f);
  EXPECT_FALSE(GameplayUIController::IsAnimRuning);
  EXPECT_FALSE(loading->gameObject()->activeSelf());
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL 1");
  EXPECT_EQ(GameplayUIController::Ins->LevelCommentText->text, "Riddle number 1");
  // The ad adapter writes its load requests at error level; nothing else may.
  EXPECT_EQ(engine::Log::CapturedErrors() - engine::Log::CapturedErrors("[MAX] Load "), 0);
}

constexpr int kAbsent = -999;

int Stored(const char* key) { return engine::Prefs::HasKey(key) ? engine::Prefs::GetInt(key) : kAbsent; }

// Where the game resumes for what the store holds. Values outside the
// levels that exist resume at one that does, and stay stored as they were.
TEST_F(Startup, ResumesAtTheStoredLevel) {
  struct Case {
    const char* what;
    int curLevel, playing;  // stored values, kAbsent for none
    int levels;
    bool setStart;
    int startLevel;
    int opens, highest;            // level shown, CurLevel in memory
    int storedCur, storedPlaying;  // afterwards
  };
  const Case cases[] = {
      {"empty store", kAbsent, kAbsent, 12, false, 36, 1, 1, kAbsent, kAbsent},
      {"only CurLevel", 7, kAbsent, 12, false, 36, 7, 7, 7, kAbsent},
      {"CurPlayingLevel -1", 5, -1, 12, false, 36, 5, 5, 5, -1},
      {"both stored", 11, 9, 12, false, 36, 9, 11, 11, 9},
      {"beyond the last", 30, 25, 12, false, 36, 1, 12, 30, 25},
      {"below the first", 0, 0, 12, false, 36, 1, 1, 0, 0},
      {"start level 36", 38, 20, 40, true, 36, 36, 36, 36, 36},
      {"start level past the last", 7, 3, 40, true, 45, 1, 7, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.curLevel != kAbsent) engine::Prefs::SetInt("CurLevel", c.curLevel);
    if (c.playing != kAbsent) engine::Prefs::SetInt("CurPlayingLevel", c.playing);
    BootToGameplay(c.levels, [&] {
      DynamicDataManager::Ins->totalLevelNum = c.levels;
      DynamicDataManager::Ins->isSetStartLevel = c.setStart;
      DynamicDataManager::Ins->startLevel = c.startLevel;
    });
    EXPECT_EQ(LevelIndex(), c.opens);
    EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL " + std::to_string(c.opens));
    EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), c.highest);
    EXPECT_EQ(Stored("CurLevel"), c.storedCur);
    EXPECT_EQ(Stored("CurPlayingLevel"), c.storedPlaying);
  }
}

TEST_F(Startup, LevelCountFollowsTheLevelsThatLoad) {
  BootToGameplay(5, [] { DynamicDataManager::Ins->totalLevelNum = 12; });
  EXPECT_EQ(DynamicDataManager::Ins->totalLevelNum, 5);
  EXPECT_EQ(engine::Log::CapturedErrors("totalLevelNum is 12 but 5 level screens load"), 1);
}

}  // namespace
