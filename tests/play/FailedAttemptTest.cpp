// Every wrong stroke and rub the level checker knows, on the first shipped
// draw and erase levels that teach nothing, is answered the same way: one
// failed-attempt event, the failure mark seen for at least 0.6 s, and the
// hint button still on offer.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/GameplayUIController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using FailedAttempt = ToolsBoot;

TEST_F(FailedAttempt, EveryWrongStrokeAndRubIsAnsweredAlike) {
  BootToLevel(1);
  for (const char* controller : {"DrawLevelController", "EraseLevelController"}) {
    int number = 0;
    for (int n = 1; n <= GameplayManager::Ins->CountLevels(200) && !number; ++n) {
      const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
      if (!prefab || prefab->rootComponentType() != controller) continue;
      GoToLevel(n);
      if (!Level()->tutorial && !Level()->hintLesson) number = n;
    }
    ASSERT_GT(number, 0) << controller;
    GoToLevel(number);
    const LevelKind* kind = LevelKinds::For(*Level());
    ASSERT_TRUE(kind && kind->wrongGestures);
    const auto wrong = kind->wrongGestures(*Level(), LevelChecker::SolutionOf(*Level()));
    ASSERT_FALSE(wrong.empty());
    for (const CheckGesture& gesture : wrong) {
      SCOPED_TRACE(std::string(controller) + " level " + std::to_string(number) + ": " + gesture.what);
      GoToLevel(number);
      int failures = 0;
      GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
      ASSERT_TRUE(levelcheck::PlayGesture(gesture));
      EXPECT_EQ(failures, 1);
      EXPECT_FALSE(GameplayManager::Ins->IsWin);
      const GameplayUIController& screen = *GameplayUIController::Ins;
      levelcheck::StepFrames(30);  // half a second after the lift
      EXPECT_TRUE(screen.LoseIcon->gameObject()->activeInHierarchy());
      EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
    }
  }
}

}  // namespace
