// Wrong drops on the shipped move, multi-move and multi-sort levels, played
// through the real main scene: each wrong drop the level checker knows, and
// each listed reaction, is one failed attempt (a tap that leaves the item
// where it lay is none), the level stays unsolved and the hint button stays
// on offer; two wrong drops on a move level bring the skip button.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/GameplayUIController.h"
#include "tests/play/ToolsBoot.h"

namespace {

constexpr const char* kMoveKinds[] = {"MoveLevelController", "MultiMoveLevelController",
                                      "MoveMultiSortLevelController"};

class WrongDrop : public ToolsBoot {
 protected:
  // Shipped levels whose root is `controller`, tutorials left out.
  std::vector<int> LevelsOf(const std::string& controller) const {
    std::vector<int> out;
    for (int n = 1; n <= GameplayManager::Ins->CountLevels(200); ++n) {
      const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
      if (prefab && prefab->rootComponentType() == controller) out.push_back(n);
    }
    return out;
  }
  // The drag that plays reaction i of the live level, as the checker makes it.
  bool ReactionDrag(size_t i, CheckGesture& drag) const {
    const LevelKind* kind = LevelKinds::For(*Level());
    std::string problem;
    const std::optional<CheckGesture> gesture =
        kind && kind->reactionGesture
            ? kind->reactionGesture(*Level(), Reactions::Of(*Level())->reactions[i], problem)
            : std::nullopt;
    EXPECT_TRUE(gesture) << problem;
    if (gesture) drag = *gesture;
    return gesture.has_value();
  }
  // Canvas units between where a drag begins and where it ends.
  static float Reach(const CheckGesture& g) {
    return engine::Vector2::Distance(g.points.front(), g.points.back()) * engine::Screen::kUnitsPerWorldUnit;
  }
  // Plays `drag` on a fresh copy of level n and returns the failed attempts
  // it raised.
  int FailuresOf(int n, const CheckGesture& drag) {
    GoToLevel(n);
    int failures = 0;
    GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
    levelcheck::PlayGesture(drag);
    levelcheck::StepFrames(30);
    return failures;
  }
  bool HintOffered() const {
    return GameplayUIController::Ins->HintButton->gameObject()->activeInHierarchy();
  }
};

TEST_F(WrongDrop, EveryWrongDropOnEachMoveKindIsOneFailedAttempt) {
  BootToLevel(1);
  for (const char* controller : kMoveKinds) {
    const std::vector<int> levels = LevelsOf(controller);
    ASSERT_FALSE(levels.empty()) << controller;
    for (const int n : levels) {
      GoToLevel(n);
      if (Level()->tutorial || Level()->hintLesson) continue;
      const auto* move = dynamic_cast<const MoveLevelController*>(Level());
      const bool freeMove = move && move->IsFreeMove;
      std::vector<CheckGesture> drags =
          LevelChecker::WrongGesturesOf(*Level(), LevelChecker::SolutionOf(*Level()));
      const size_t wrongCount = drags.size();
      const LevelReactions* reactions = Reactions::Of(*Level());
      for (size_t i = 0; reactions && i < reactions->reactions.size(); ++i) {
        CheckGesture drag;
        if (ReactionDrag(i, drag)) drags.push_back(drag);
      }
      for (size_t k = 0; k < drags.size(); ++k) {
        const CheckGesture& drag = drags[k];
        SCOPED_TRACE(std::string(controller) + " level " + std::to_string(n) + ": " + drag.what);
        const int failures = FailuresOf(n, drag);
        EXPECT_FALSE(GameplayManager::Ins->IsWin);
        EXPECT_TRUE(HintOffered());
        const auto* multi = dynamic_cast<const MultiMoveLevelController*>(Level());
        if (Reach(drag) < 1) {
          EXPECT_EQ(failures, 0);  // a tap
        } else if (Reach(drag) < LevelMoveItemController::kMinDropDistance) {
          // Dropped about where it was picked up, unless a game over came first.
          EXPECT_LE(failures, 1);
        } else if (multi && multi->placedCount() > 0) {
          // On its way the item passed over its own target and was placed there.
          EXPECT_EQ(failures, 0);
        } else if (freeMove && k < wrongCount) {
          // Items may be laid anywhere on a free-moving level: only a drop
          // where a right item would solve is an attempt.
          EXPECT_LE(failures, 1);
        } else {
          EXPECT_EQ(failures, 1);
        }
      }
    }
  }
}

TEST_F(WrongDrop, TwoWrongDropsOnAMoveLevelBringTheSkip) {
  BootToLevel(1);
  int number = 0;
  for (const int n : LevelsOf("MoveLevelController")) {
    GoToLevel(n);
    const auto* move = dynamic_cast<const MoveLevelController*>(Level());
    if (n >= 5 && !Level()->tutorial && !Level()->hintLesson && !move->IsFreeMove) {
      number = n;
      break;
    }
  }
  ASSERT_GT(number, 0);
  GoToLevel(number);
  std::vector<CheckGesture> drops;
  for (const CheckGesture& g : LevelChecker::WrongGesturesOf(*Level(), LevelChecker::SolutionOf(*Level())))
    if (Reach(g) >= LevelMoveItemController::kMinDropDistance) drops.push_back(g);
  ASSERT_FALSE(drops.empty());
  const char* skip = "Bottom/SkipSlot/SkipButton";
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE("level " + std::to_string(number) + ", attempt " + std::to_string(attempt + 1));
    EXPECT_FALSE(Shown(skip));
    levelcheck::PlayGesture(drops[attempt % drops.size()]);
    // A game over holds the input, and the item slides home.
    levelcheck::StepFrames(120);
    EXPECT_TRUE(HintOffered());
  }
  EXPECT_TRUE(Shown(skip));
  EXPECT_FALSE(GameplayManager::Ins->IsWin);
}

}  // namespace
