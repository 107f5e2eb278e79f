// The tutorial hand on the game's own levels: what it shows, how it hides
// under a finger and comes back, and that a player who copies it wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

class TutorialPlay : public ToolsBoot {
 protected:
  // Starts the game with `level` as the level to resume, as a returning
  // player would, and waits until the gameplay screen takes touches.
  void BootAt(int level) {
    if (level > 1) {
      engine::Prefs::SetInt("CurLevel", level);
      engine::Prefs::SetInt("CurPlayingLevel", level);
    }
    ASSERT_TRUE(engine::Scene::Active().Load("Game"));
    if (!served.empty()) {
      GameplayManager::Ins->levelSource = [this](int n) -> const engine::Prefab* {
        const auto it = served.find(n);
        if (it != served.end()) return it->second.get();
        const std::string path = "Levels/Level" + std::to_string(n);
        return engine::Resources::Exists(path) ? engine::Resources::Load(path) : nullptr;
      };
    }
    for (int i = 0; i < 60 * 6 && (!GameplayUIController::Ins || GameplayUIController::IsAnimRuning); ++i)
      Step();
    Step(30);
    ASSERT_NE(GameplayUIController::Ins, nullptr);
    ASSERT_EQ(GameplayManager::Ins->curLevelIndex, level);
  }
  // Goes to `level` with the developer panel's go-to control.
  void GoThroughScreen(int level) {
    GameplayUIController::Ins->LevelInput->text = std::to_string(level);
    GameplayUIController::Ins->OnGoToLevelButtonClick();
    Step(2);
    ASSERT_EQ(GameplayManager::Ins->curLevelIndex, level);
  }
  TutorialController& Hand() const { return *GameplayUIController::Ins->TutorialHand.Get(); }
  float HandAlpha() const { return Hand().hand->color.a; }
  engine::LineRenderer& EraseLine() const { return *Tools().EraseLine.Get(); }
  Vector2 HandAt() const { return Hand().transform()->position().xy(); }

  // Where the hand's fingertip goes while it shows the gesture once, from
  // its start: the path, then a pause in the animation restarts it.
  std::vector<Vector2> WatchOnePass(float fadeIn, float seconds) {
    Hand().PauseTutorial();
    Hand().ResumeTutorial();
    StepSeconds(fadeIn);
    std::vector<Vector2> path{HandAt()};
    // The last frame of a pass already shows the next one's start.
    for (int frame = 1; frame < static_cast<int>(seconds * 60); ++frame) {
      Step();
      path.push_back(HandAt());
    }
    return path;
  }
};

// A player who copies the hand on the first tutorial levels wins each.
class TutorialBot : public TutorialPlay, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialBot, CopyingTheHandSolvesTheLevel) {
  BootAt(GetParam());
  ASSERT_TRUE(Hand().IsAnimating());
  const bool erase = dynamic_cast<EraseLevelController*>(Level()) != nullptr;
  const std::vector<Vector2> path =
      erase ? WatchOnePass(TutorialController::kFadeSeconds, TutorialController::kEraseSeconds)
            : WatchOnePass(0, TutorialController::kDrawSeconds);
  ASSERT_GT(path.size(), 100u);
  Stroke(path);
  EXPECT_TRUE(IsWin());
  StepSeconds(0.5f);
  EXPECT_FALSE(Hand().gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TutorialLevels, TutorialBot, ::testing::Values(1, 2, 4));

// The erase hand fades in, lays a trail behind it point by point along the
// pass points, fades out and wipes the trail before it starts again.
TEST_F(TutorialPlay, EraseHandLaysAndWipesItsTrail) {
  BootAt(2);
  Hand().PauseTutorial();
  Hand().ResumeTutorial();
  EXPECT_TRUE(Hand().gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(HandAlpha(), 0.f);
  StepSeconds(0.2f);
  EXPECT_NEAR(HandAlpha(), 0.5f, 0.05f);
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(HandAlpha(), 1.f);
  int points = EraseLine().positionCount();
  EXPECT_GE(points, 2);
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    EXPECT_EQ(EraseLine().positionCount(), points + 1);
    points = EraseLine().positionCount();
    EXPECT_EQ(EraseLine().positions().back(), Hand().transform()->position());
  }
  StepSeconds(2.8f);  // 3.75 s in: fading out after the 3 s trace
  EXPECT_GT(EraseLine().positionCount(), points);
  EXPECT_NEAR(HandAlpha(), 0.125f, 0.03f);
  Step(4);  // faded out: the trail is gone and the next pass fades in
  EXPECT_EQ(EraseLine().positionCount(), 0);
  EXPECT_LT(HandAlpha(), 0.05f);
}

// A finger down hides the hand at once; lifting it starts the animation
// over from its fade-in. After a win the lift brings nothing back.
TEST_F(TutorialPlay, HandHidesUnderAFingerAndComesBackOnLift) {
  BootAt(2);
  StepSeconds(1.f);
  const Vector2 somewhere{1.5f, 1.5f};
  Down(somewhere);
  EXPECT_FALSE(Hand().gameObject()->activeSelf());
  EXPECT_FALSE(Hand().IsAnimating());
  Move(somewhere + Vector2{0.2f, 0});
  Up(somewhere + Vector2{0.2f, 0});
  EXPECT_TRUE(Hand().gameObject()->activeSelf());
  EXPECT_TRUE(Hand().IsAnimating());
  EXPECT_LT(HandAlpha(), 0.1f);

  Down(somewhere);
  GameplayManager::Ins->CheatWin();
  Up(somewhere);
  EXPECT_FALSE(Hand().gameObject()->activeSelf());
  EXPECT_FALSE(Hand().IsTutorialOn());
}

// The draw hand rides under the level's hint while it plays and is back
// under the gameplay screen once stopped, restarts after touches included.
TEST_F(TutorialPlay, DrawHandReturnsToTheScreenWhenStopped) {
  BootAt(4);
  auto* draw = dynamic_cast<DrawLevelController*>(Level());
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(Hand().transform()->parent(), draw->Hint->transform());
  for (int touch = 0; touch < 2; ++touch) {
    Down({2.f, 2.5f});
    Up({2.f, 2.5f});
  }
  EXPECT_EQ(Hand().transform()->parent(), draw->Hint->transform());
  GameplayManager::Ins->CheatWin();
  EXPECT_EQ(Hand().transform()->parent(), GameplayUIController::Ins->transform());
  EXPECT_FALSE(Hand().IsAnimating());
}

// Opening the gameplay screen again replaces the level; the draw hand that
// rode under the old level's hint is taken back first and plays on.
TEST_F(TutorialPlay, ReopeningTheScreenKeepsTheDrawHand) {
  BootAt(4);
  ASSERT_NE(Hand().transform()->parent(), GameplayUIController::Ins->transform());
  GameplayUIController::Ins->Init({4});
  Step(2);
  ASSERT_NE(GameplayUIController::Ins->TutorialHand.Get(), nullptr);
  auto* draw = dynamic_cast<DrawLevelController*>(Level());
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(Hand().transform()->parent(), draw->Hint->transform());
  EXPECT_TRUE(Hand().IsAnimating());
}

// On the level that teaches the hint button the hand points down at it and
// bobs between 0.5 and 0.75 above it, and a finger on the level leaves it be.
TEST_F(TutorialPlay, HintHandBobsAboveTheHintButtonThroughTouches) {
  BootAt(3);
  engine::Transform* button = GameplayUIController::Ins->HintButton->transform();
  Hand().PauseTutorial();  // not on this level
  ASSERT_TRUE(Hand().IsAnimating());
  // From its start, for the timing.
  Hand().gameObject()->SetActive(false);
  Hand().gameObject()->SetActive(true);
  Hand().PlayHintTutorial(button);
  const float low = button->position().y + 0.5f;
  EXPECT_FLOAT_EQ(Hand().transform()->localRotation(), 135.f);
  EXPECT_NEAR(Hand().transform()->position().x, button->position().x, 1e-4f);
  EXPECT_NEAR(Hand().transform()->position().y, low, 1e-4f);
  Down({1.5f, 1.f});
  StepSeconds(1.f);
  EXPECT_TRUE(Hand().gameObject()->activeSelf());
  EXPECT_NEAR(Hand().transform()->position().y, low + 0.25f, 0.01f);
  Up({1.5f, 1.f});
  StepSeconds(1.f);
  EXPECT_NEAR(Hand().transform()->position().y, low, 0.01f);
}

// A tutorial left by changing the level stays on: on the next level the
// first finished touch shows the hand for that level's kind.
TEST_F(TutorialPlay, TutorialLeftByAGoToComesBackAfterATouch) {
  BootAt(2);
  GoThroughScreen(5);  // another erase level
  EXPECT_FALSE(Hand().gameObject()->activeSelf());
  EXPECT_TRUE(Hand().IsTutorialOn());
  Down({1.5f, 1.5f});
  Up({1.5f, 1.5f});
  EXPECT_TRUE(Hand().gameObject()->activeSelf());
  EXPECT_TRUE(Hand().IsAnimating());
}

// Small move and scan levels in the shape of the game's own: the items,
// target, lens and tray the tutorial hand reads.
std::string MoveFixture() {
  auto item = [](const char* name, int x, int y, bool right) {
    return std::string(R"({"name": ")") + name + R"(", "layer": 8, "rect": {"anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(]}, "components": [{"type": "BoxCollider2D", "size": [100, 100]},
       {"type": "LevelMoveItemController", "IsRightItem": )" +
           (right ? "true" : "false") + "}]}";
  };
  return std::string(R"({"version": 1, "name": "MoveTutorial",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "MoveLevelController", "levelComment": "Feed the dog!", "tutorial": true,
    "WinPoint": "#Bowl", "Hint": "#Hint", "Win": "#Win", "Base": "#Base", "MoveItem": ["#Bone", "#Sock"]}],
  "children": [{"name": "Hint", "rect": {}}, {"name": "Win"}, {"name": "Base"},
    {"name": "Bowl", "layer": 7, "rect": {"anchoredPosition": [0, 250]},
     "components": [{"type": "BoxCollider2D", "size": [160, 160]}, {"type": "LevelMovePointController"}]}, )") +
         item("Bone", -200, -250, true) + ", " + item("Sock", 200, -250, false) + "]}";
}

std::string ScanFixture() {
  return R"({"version": 1, "name": "ScanTutorial",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ScanLevelController", "levelComment": "Find the star!", "tutorial": true,
    "numItem": 1, "IsFindItem": true, "Hint": "#World/Hint", "Base": "#World/Base", "Win": "#World/Win",
    "ScanTool": "#Lens", "FindItem": ["#World/Items/Star"], "ItemBox": ["#Tray/Box0"]}],
  "children": [
    {"name": "World", "transform": {"scale": [128, 128]}, "children": [
      {"name": "Hint"}, {"name": "Base"}, {"name": "Win"},
      {"name": "Items", "children": [
        {"name": "Star", "layer": 6, "transform": {"position": [1, 1.5]},
         "components": [{"type": "CircleCollider2D", "radius": 0.3}]}]}]},
    {"name": "Lens", "rect": {"anchoredPosition": [-128, -128], "sizeDelta": [120, 120]}},
    {"name": "Tray", "rect": {"anchoredPosition": [0, -384]}, "children": [
      {"name": "Box0", "rect": {"anchoredPosition": [0, 0]}}]}]})";
}

// The drag hand fades in on the first item, carries it to the target at 5
// world units a second and fades out; dragging the same way wins.
TEST_F(TutorialPlay, MoveHandShowsTheDragThatWins) {
  ServeLevel(1, MoveFixture());
  BootAt(1);
  auto* move = dynamic_cast<MoveLevelController*>(Level());
  ASSERT_NE(move, nullptr);
  const Vector2 item = move->MoveItem[0]->position().xy();
  const Vector2 goal = move->WinPoint->transform()->position().xy();
  const float seconds = Vector2::Distance(item, goal) / TutorialController::kTravelSpeed;
  Hand().PauseTutorial();
  Hand().ResumeTutorial();
  EXPECT_LT(Vector2::Distance(HandAt(), item), 1e-3f);
  StepSeconds(TutorialController::kFadeSeconds + seconds / 2);
  EXPECT_LT(Vector2::Distance(HandAt(), (item + goal) * 0.5f), 0.1f);
  StepSeconds(seconds / 2);
  EXPECT_LT(Vector2::Distance(HandAt(), goal), 0.1f);
  EXPECT_FLOAT_EQ(HandAlpha(), 1.f);

  Stroke({item, goal});
  EXPECT_TRUE(IsWin());
}

// On a move level the hand comes back once a dragged item has slid home,
// not at the lift.
TEST_F(TutorialPlay, MoveHandComesBackWhenTheItemIsHome) {
  ServeLevel(1, MoveFixture());
  BootAt(1);
  auto* move = dynamic_cast<MoveLevelController*>(Level());
  const Vector2 sock = move->MoveItem[1]->position().xy();
  Down(sock);
  EXPECT_FALSE(Hand().gameObject()->activeSelf());
  Move(sock + Vector2{0, 1.5f});
  Up(sock + Vector2{0, 1.5f});
  EXPECT_FALSE(Hand().gameObject()->activeSelf());  // sliding home
  StepSeconds(0.5f);
  EXPECT_TRUE(Hand().gameObject()->activeSelf());
  EXPECT_TRUE(Hand().IsAnimating());
}

// The lens hand starts under the lens and ends where the finger must rest
// for the lens to cover the first item; resting there finds it.
TEST_F(TutorialPlay, ScanHandLeadsTheLensOntoTheItem) {
  ServeLevel(10, ScanFixture());
  BootAt(10);
  auto* scan = dynamic_cast<ScanLevelController*>(Level());
  ASSERT_NE(scan, nullptr);
  const Vector2 lift{0, LensTool::kLift};
  const Vector2 from = scan->ScanTool->position().xy() - lift;
  const Vector2 to = scan->FindItem[0]->position().xy() - lift;
  Hand().PauseTutorial();
  Hand().ResumeTutorial();
  EXPECT_LT(Vector2::Distance(HandAt(), from), 1e-3f);
  StepSeconds(TutorialController::kFadeSeconds +
              Vector2::Distance(from, to) / TutorialController::kTravelSpeed);
  EXPECT_LT(Vector2::Distance(HandAt(), to), 0.1f);

  Down(from);
  Move((from + to) * 0.5f);
  Move(to);
  StepSeconds(1.f);
  Up(to);
  StepSeconds(1.f);  // the found item flies to its box
  EXPECT_TRUE(IsWin());
}

}  // namespace
