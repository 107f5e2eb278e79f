// Strokes on the shipped level 3 (the mouse, the cheese, the sleeping cat),
// drawn through the real input queue. Every way round the cat wins; a
// stroke through the cat plays the level's own reaction (the cat stirs)
// and counts one failed attempt; any other wrong stroke gets the plain
// failure mark; a stroke long enough but stopped short of the cheese fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/screens/GameplayUIController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

constexpr int kMouseLevel = 3;
constexpr const char* kStir = "stir";  // the cat's reaction clip

// Canvas units of the level file (the picture's centre is 0, 0) to world
// units of the live level, through the hint line like the file's routes.
std::vector<Vector2> OnLevel(const BaseLevelController& level, const std::vector<Vector2>& canvas) {
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  const engine::LineRenderer* line = draw ? draw->HintLine() : nullptr;
  std::vector<Vector2> world;
  for (const Vector2& p : canvas) world.push_back(line ? line->transform()->TransformPoint(p / 128.f) : p);
  return world;
}

using DrawReactions_ = ToolsBoot;

TEST_F(DrawReactions_, EveryWayRoundTheCatWinsAndOnlyThoseWin) {
  struct Case {
    const char* what;
    std::vector<Vector2> stroke;  // canvas units
    bool wins;
    bool catStirs;
  };
  const Case cases[] = {
      {"over the top of the cat, close by",
       {{-198, -192}, {-175, 20}, {-90, 95}, {40, 110}, {186, 150}},
       true,
       false},
      {"the wide way round the top",
       {{-198, -192}, {-224, 26}, {-128, 186}, {45, 224}, {186, 166}},
       true,
       false},
      {"under the cat and up the right",
       {{-198, -192}, {0, -205}, {190, -170}, {215, 20}, {192, 154}},
       true,
       false},
      {"straight through the cat", {{-198, -192}, {192, 154}}, false, true},
      {"over the top, stopped short of the cheese",
       {{-198, -192}, {-224, 26}, {-128, 186}, {45, 224}},
       false,
       false},
      {"off the path, clear of the cat", {{-198, -192}, {-250, 100}, {-40, 250}}, false, false},
  };
  BootToLevel(kMouseLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoToLevel(kMouseLevel);
    ASSERT_TRUE(Level()->hintLesson);
    int failures = 0;
    GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
    Stroke(OnLevel(*Level(), c.stroke));
    EXPECT_EQ(IsWin(), c.wins);
    EXPECT_EQ(failures, c.wins ? 0 : 1);
    const LevelReactions* reactions = Reactions::Of(*Level());
    ASSERT_NE(reactions, nullptr);
    EXPECT_EQ(reactions->PlayedCount(0), c.catStirs ? 1 : 0);
    if (c.wins) continue;
    const auto* anim = Level()->gameObject()->GetComponentInChildren<engine::CharacterAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentAnimation() == kStir, c.catStirs);
    // The cat's own scene answers in place of the failure mark; the plain
    // failure shows the mark.
    const engine::Image* lose = GameplayUIController::Ins->FailMark.Get();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->gameObject()->activeInHierarchy(), !c.catStirs);
  }
}

TEST_F(DrawReactions_, TheCatStirsThenSleepsOnAndTheWayRoundStillWins) {
  BootToLevel(kMouseLevel);
  int failures = 0;
  GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
  Stroke(OnLevel(*Level(), {{-198, -192}, {45, -51}}));
  ASSERT_EQ(failures, 1);
  const auto* anim = Level()->gameObject()->GetComponentInChildren<engine::CharacterAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->currentAnimation(), kStir);
  ASSERT_NE(GameplayUIController::Ins->Notice.Get(), nullptr);
  EXPECT_FALSE(GameplayUIController::Ins->Notice.Get()->text.empty());
  levelcheck::StepFrames(90);
  EXPECT_EQ(anim->currentAnimation(), "quest");
  EXPECT_EQ(failures, 1);  // raised once, not again when the clip ends
  Stroke(OnLevel(*Level(), {{-198, -192}, {-175, 20}, {-90, 95}, {40, 110}, {186, 150}}));
  EXPECT_TRUE(IsWin());
}

// The corners' bounds of a UI object as the player sees it (the lesson's
// hand is turned), world units.
engine::Rect SeenRect(const engine::GameObject& go) {
  engine::Vector2 c[4];
  go.rectTransform()->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// This is the hint button's lesson: its hand bobs above the button, where
// the cat's line comes up. The line is never under the hand, and once it
// has gone the hand points at the button again.
TEST_F(DrawReactions_, TheCatsLineIsClearOfTheLessonsHand) {
  BootToLevel(1);
  // Opened as the game opens a level, so its lesson starts.
  GameplayUIController& screen = *GameplayUIController::Ins;
  ASSERT_TRUE(screen.PlayLevel(kMouseLevel));
  levelcheck::StepFrames(2);
  const engine::GameObject& hand = *screen.TutorialHand->hand->gameObject();
  const engine::GameObject& line = *screen.Notice->transform()->parent()->gameObject();
  ASSERT_TRUE(hand.activeInHierarchy()) << "the lesson's hand at the start";
  Stroke(OnLevel(*Level(), {{-198, -192}, {192, 154}}));
  ASSERT_EQ(Reactions::Of(*Level())->PlayedCount(0), 1);
  int lineFrames = 0, coveredFrames = 0;
  for (int frame = 0; frame < 60 * 4 && (frame == 0 || line.activeInHierarchy()); ++frame) {
    ASSERT_TRUE(line.activeInHierarchy());
    ++lineFrames;
    if (hand.activeInHierarchy() && Overlap(SeenRect(hand), SeenRect(line))) ++coveredFrames;
    levelcheck::StepFrames(1);
  }
  EXPECT_GT(lineFrames, 60) << "the line is up long enough to read";
  EXPECT_EQ(coveredFrames, 0) << "frames with the hand over the line";
  EXPECT_FALSE(line.activeInHierarchy());
  EXPECT_TRUE(hand.activeInHierarchy()) << "the lesson goes on";
  EXPECT_TRUE(screen.TutorialHand->IsTutorialOn());
  EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
}

}  // namespace
