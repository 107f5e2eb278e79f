// The demo hands the game back to a person, and its wrong attempt shows the
// level's own reaction, played through the real main scene headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/demo/DemoPlayer.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

class Demo : public ToolsBoot {};

// The key that takes over only takes control: Escape stops the demo and
// does not also ask to quit; the player's next Escape does.
TEST_F(Demo, EscapeHandsBackWithoutAskingToQuit) {
  BootToLevel(1);
  auto* demo = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
  StepSeconds(1.f);
  ASSERT_TRUE(demo->IsPlaying());
  const auto quitShown = [] {
    const BaseUIMenu* quit = CanvasManager::Ins->GetLoadedUI(UIConfig::Quit);
    return quit && quit->gameObject()->activeInHierarchy();
  };

  engine::Input::QueueKey("Escape");
  Step(3);
  EXPECT_FALSE(demo->IsPlaying());
  EXPECT_FALSE(quitShown());
  EXPECT_EQ(CanvasManager::Ins->TopPopup(), nullptr);

  engine::Input::QueueKey("Escape");
  Step(3);
  EXPECT_TRUE(quitShown());
}

// On a level that lists reactions the demo's wrong attempt is the one its
// first reaction answers (as its kind makes it for the checker), so the
// reaction shown is the level's joke. The level played is the first shipped
// one whose first plain wrong gesture does not make that reaction play.
TEST_F(Demo, TheWrongAttemptMakesTheLevelsFirstReactionPlay) {
  BootToLevel(1);
  const auto reacted = [this] {
    const BaseLevelController* level = Level();
    const LevelReactions* listed = level ? Reactions::Of(*level) : nullptr;
    return listed && listed->PlayedCount(0) > 0;
  };
  int chosen = 0;
  const int levels = GameplayManager::Ins->CountLevels(200);
  for (int n = 1; n <= levels && chosen == 0; ++n) {
    GoToLevel(n);
    const BaseLevelController* level = Level();
    ASSERT_NE(level, nullptr) << "level " << n;
    const LevelReactions* listed = Reactions::Of(*level);
    if (!listed || listed->reactions.empty()) continue;
    const std::vector<CheckGesture> wrong =
        LevelChecker::WrongGesturesOf(*level, LevelChecker::SolutionOf(*level));
    if (wrong.empty()) continue;
    levelcheck::PlayGesture(wrong.front());
    if (!reacted() && !IsWin()) chosen = n;
  }
  ASSERT_NE(chosen, 0) << "no shipped level whose first plain wrong gesture misses its first reaction";

  GoToLevel(chosen);
  auto* demo = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
  EXPECT_TRUE(StepUntil([&] { return reacted() || IsWin(); }, 15.f)) << "level " << chosen;
  EXPECT_TRUE(reacted()) << "level " << chosen;
  EXPECT_FALSE(IsWin()) << "level " << chosen;
  EXPECT_TRUE(demo->IsPlaying());
}

}  // namespace
