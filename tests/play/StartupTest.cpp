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
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

}  // namespace
