// The drag played through the real main scene on move, multi-move and
// multi-sort levels: touches go in through the input queue as a finger
// would, and the test reads what the player sees: where the items are,
// which are shown, the bar, the win, the game-over picture and the hand.
#include <string>
#include <vector>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/move/MoveMultiSortLevelController.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

// Items and targets are rect objects of the level (canvas units, 128 to a
// world unit): targets are 160 x 160 boxes on "PassBox", items 100 x 100.
std::string Item(const std::string& name, float x, float y, int id = 0, bool right = true) {
  return R"({"name": ")" + name + R"(", "layer": 8, "rect": {"anchoredPosition": [)" + std::to_string(x) +
         ", " + std::to_string(y) + R"(]}, "components": [{"type": "BoxCollider2D", "size": [100, 100]},
     {"type": "LevelMoveItemController", "ItemId": )" +
         std::to_string(id) + R"(, "IsRightItem": )" + (right ? "true" : "false") + "}]}";
}
std::string Target(const std::string& name, float x, float y, int id, bool marker = true) {
  return R"({"name": ")" + name + R"(", "layer": 7, "rect": {"anchoredPosition": [)" + std::to_string(x) +
         ", " + std::to_string(y) + R"(]}, "components": [{"type": "BoxCollider2D", "size": [160, 160]})" +
         (marker ? R"(, {"type": "LevelMovePointController", "id": )" + std::to_string(id) + "}" : "") + "]}";
}
std::string Anim(const std::vector<std::string>& names) {
  std::string clips;
  for (const std::string& n : names)
    clips +=
        std::string(clips.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "duration": 0.5, "tracks": []})";
  return R"({"name": "Character", "components": [{"type": "CharacterAnimation", "animations": [)" + clips +
         "]}]}";
}
const char* kRoot = R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

// A bone (right) and a sock (wrong) at the bottom, the dog's bowl at the top.
std::string MoveFixture(const std::string& options) {
  return std::string(R"({"version": 1, "name": "MoveFixture", )") + kRoot + R"(,
  "components": [{"type": "MoveLevelController", "levelComment": "Feed the dog!", )" +
         options +
         R"(, "Anim": "#Character", "WinPoint": "#Bowl", "Hint": "#Hint", "Win": "#Win", "Base": "#Base",
    "MoveItem": ["#Bone", "#Sock"]}],
  "children": [{"name": "Hint", "rect": {}}, {"name": "Win"}, {"name": "Base"}, {"name": "GameOver"}, )" +
         Anim({"quest", "solve", "end"}) + ", " + Target("Bowl", 0, 250, 0) + ", " +
         Item("Bone", -200, -250) + ", " + Item("Sock", 200, -250, 0, false) + "]}";
}

// Three animals' bowls 0..2 in a row at the top, a fourth area without a
// marker; the food at the bottom.
std::string MultiMoveFixture() {
  return std::string(R"({"version": 1, "name": "MultiMoveFixture", )") + kRoot + R"(,
  "components": [{"type": "MultiMoveLevelController", "levelComment": "Feed them all!",
    "IsItemRemain": true, "ItemWinPos": [[-250, 400], [0, 400], [250, 400]],
    "ItemWinRos": [[0, 0], [0, 0], [0, 0]], "ItemWinScale": [[0.8, 0.8, 1], [0.8, 0.8, 1], [0.8, 0.8, 1]],
    "Anim": "#Character", "Win": "#Win", "Base": "#Base", "MoveItem": ["#Carrot", "#Bone", "#Fish"]}],
  "children": [{"name": "Win"}, {"name": "Base"}, )" +
         Anim({"quest", "solve", "end"}) + ", " + Target("Rabbit", -250, 250, 0) + ", " +
         Target("Dog", 0, 250, 1) + ", " + Target("Cat", 250, 250, 2) + ", " + Target("Rug", 0, 0, 0, false) +
         ", " + Item("Carrot", -250, -300, 0) + ", " + Item("Bone", 0, -300, 1) + ", " +
         Item("Fish", 250, -300, 2) + "]}";
}

// Three snowballs to stack in order on the snowman's spot.
std::string MultiSortFixture() {
  return std::string(R"({"version": 1, "name": "MultiSortFixture", )") + kRoot + R"(,
  "components": [{"type": "MoveMultiSortLevelController", "levelComment": "Build the snowman!",
    "Anim": "#Character", "Item": "#Snowman", "Hint": "#Frame",
    "ItemSprites": ["levels/snowman_0", "levels/snowman_1", "levels/snowman_2", "levels/snowman_3"],
    "MoveItem": ["#Big", "#Middle", "#Small"]}],
  "children": [{"name": "Snowman", "rect": {"anchoredPosition": [0, 250]}, "components": [{"type": "Image"}]},
    {"name": "Frame", "rect": {}}, )" +
         Anim({"quest", "quest1", "quest2", "solve", "end"}) + ", " + Target("Spot", 0, 250, 0) + ", " +
         Item("Big", -250, -300) + ", " + Item("Middle", 0, -300) + ", " + Item("Small", 250, -300) + "]}";
}

constexpr int kMove = 921, kReverse = 922, kFree = 923, kNoGameOver = 924, kMulti = 925, kSort = 926;

class MovePlay : public ToolsBoot {
 protected:
  void Open(int level) {
    ServeLevel(kMove, MoveFixture(R"("GameOver": "#GameOver")"));
    ServeLevel(kReverse, MoveFixture(R"("IsReverse": true, "GameOver": "#GameOver")"));
    ServeLevel(kFree, MoveFixture(R"("IsFreeMove": true)"));
    ServeLevel(kNoGameOver, MoveFixture(R"("IsItemRemain": true)"));
    ServeLevel(kMulti, MultiMoveFixture());
    ServeLevel(kSort, MultiSortFixture());
    BootToLevel(level);
    Step();  // the items take their home
  }
  engine::GameObject* Find(const std::string& name) const { return Level()->gameObject()->Find(name); }
  LevelMoveItemController* ItemNamed(const std::string& name) const {
    return Find(name)->GetComponent<LevelMoveItemController>();
  }
  Vector2 WorldOf(const std::string& name) const { return Find(name)->transform()->position().xy(); }
  Vector2 Anchored(const std::string& name) const {
    return dynamic_cast<engine::RectTransform*>(Find(name)->transform())->anchoredPosition;
  }
  bool Shown(const std::string& name) const { return Find(name)->activeSelf(); }
  // Picks `item` up and drags it to `to` (world units) in steps of 0.1, without lifting.
  void DragTo(const std::string& item, Vector2 to) {
    const Vector2 from = WorldOf(item);
    Down(from);
    const int steps = static_cast<int>(Vector2::Distance(from, to) / 0.1f) + 1;
    for (int k = 1; k <= steps && Tools().IsTouched; ++k)
      Move(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  // Frames until the item stops sliding home (-1: not within the limit).
  int FramesHome(const std::string& item, int limit = 240) {
    for (int f = 0; f < limit; ++f) {
      if (!ItemNamed(item)->IsMoving) return f;
      Step();
    }
    return -1;
  }
};

TEST_F(MovePlay, ARightItemSolvesWhileStillDragged) {
  Open(kMove);
  DragTo("Bone", WorldOf("Bowl"));
  EXPECT_TRUE(IsWin());
  EXPECT_TRUE(Tools().IsTouched);  // the finger is still down
  EXPECT_FALSE(Shown("Bone"));     // hidden at the end without IsItemRemain
  EXPECT_TRUE(Shown("Win"));
  ASSERT_FALSE(bars.empty());
  EXPECT_FLOAT_EQ(bars.back().first, 1.f);
  EXPECT_EQ(Find("Character")->GetComponent<engine::CharacterAnimation>()->currentAnimation(), "solve");
  Up(WorldOf("Bowl"));
}

TEST_F(MovePlay, ReversedLevelIsSolvedByTakingTheItemOffEveryTarget) {
  Open(kReverse);
  // The bone starts away from the bowl: picking it up and moving it at once solves.
  Down(WorldOf("Bone"));
  EXPECT_FALSE(IsWin());
  Move(WorldOf("Bone") + Vector2{0.1f, 0});
  EXPECT_TRUE(IsWin());
}

TEST_F(MovePlay, ReversedLevelSendsAnItemReleasedOverTheTargetHome) {
  Open(kReverse);
  // Drop it straight onto the bowl: the landing is over no target, and the
  // finger's only move lands it on the bowl, so nothing qualifies yet.
  Down(WorldOf("Bone"));
  Move(WorldOf("Bowl"));
  EXPECT_FALSE(IsWin());
  Up(WorldOf("Bowl"));
  EXPECT_TRUE(ItemNamed("Bone")->IsMoving);
  EXPECT_FALSE(IsWin());
}

TEST_F(MovePlay, AWrongItemShowsTheGameOverThenSlidesHome) {
  Open(kMove);
  const Vector2 home = Anchored("Sock");
  DragTo("Sock", WorldOf("Bowl"));  // the game over starts on the frame the sock reaches the bowl
  EXPECT_FALSE(IsWin());
  EXPECT_FALSE(Tools().IsPlaying);
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_FALSE(Shown("Sock"));
  EXPECT_FALSE(Shown("Base"));
  // Input is blocked: the bone onto the bowl does nothing (4 frames).
  Up(WorldOf("Bowl"));
  Down(WorldOf("Bone"));
  Move(WorldOf("Bowl"));
  Up(WorldOf("Bowl"));
  EXPECT_FALSE(IsWin());
  Step(85);  // 89 frames: just short of 1.5 s
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_FALSE(Tools().IsPlaying);
  Step();
  EXPECT_FALSE(Shown("GameOver"));
  EXPECT_TRUE(Shown("Base"));
  EXPECT_TRUE(Shown("Sock"));
  EXPECT_TRUE(Tools().IsPlaying);
  // From the bowl back home at 1000 canvas units a second.
  const float distance = Vector2::Distance(Anchored("Sock"), home);
  EXPECT_GT(distance, 400);
  const int frames = FramesHome("Sock");
  EXPECT_NEAR(frames, distance / 1000.f * 60.f, 1.5f);
  EXPECT_EQ(Anchored("Sock"), home);
  EXPECT_GT(resumes, 0);  // the hand comes back once the sock is home
}

TEST_F(MovePlay, AWrongItemWithoutGameOverOnlyGoesHomeOnRelease) {
  Open(kNoGameOver);
  DragTo("Sock", WorldOf("Bowl"));
  EXPECT_TRUE(Tools().IsPlaying);
  EXPECT_TRUE(Shown("Sock"));
  EXPECT_FALSE(ItemNamed("Sock")->IsMoving);
  Up(WorldOf("Bowl"));
  EXPECT_TRUE(ItemNamed("Sock")->IsMoving);
  EXPECT_FALSE(IsWin());
  EXPECT_GE(FramesHome("Sock"), 0);
}

TEST_F(MovePlay, FreeMovingLeavesADroppedItemWhereItFell) {
  Open(kFree);
  const Vector2 drop = WorldOf("Bone") + Vector2{1.5f, 1};
  DragTo("Bone", drop);
  Up(drop);
  Step(30);
  EXPECT_FALSE(ItemNamed("Bone")->IsMoving);
  EXPECT_LT(Vector2::Distance(WorldOf("Bone"), drop), 0.11f);
  EXPECT_FALSE(IsWin());
  // The hint goes onto the first item, where it now lies.
  Level()->OnUseHint();
  EXPECT_LT(Vector2::Distance(WorldOf("Hint"), WorldOf("Bone")), 1e-3f);
}

// At the release the finger's point is tested, not the item's. A release
// over a target reports the bar; one over no target sends three elements
// and no bar. The bowl is 1.25 units wide, the sock 0.78.
TEST_F(MovePlay, TheFingerDecidesAtTheRelease) {
  struct Case {
    const char* what;
    float grab;    // finger above the sock's centre at the pick-up, world units
    float finger;  // finger above the bowl's centre at the release
    bool overTarget;
  };
  const Case cases[] = {
      {"sock over the bowl, finger off it", 0.35f, 0.8f, false},
      {"finger over the bowl, sock off it", -0.35f, 0.5f, true},
  };
  Open(kNoGameOver);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 grab = WorldOf("Sock") + Vector2{0, c.grab};
    const Vector2 release = WorldOf("Bowl") + Vector2{0, c.finger};
    Down(grab);
    for (int k = 1; k <= 20; ++k) Move(grab + (release - grab) * (static_cast<float>(k) / 20.f));
    const size_t barsBefore = bars.size();
    Up(release);
    EXPECT_EQ(bars.size() - barsBefore, c.overTarget ? 1u : 0u);
    EXPECT_TRUE(ItemNamed("Sock")->IsMoving);
    FramesHome("Sock");
  }
}

TEST_F(MovePlay, ACanceledDragSlidesTheItemHomeAndEndsCleanly) {
  Open(kMove);
  const Vector2 home = Anchored("Bone");
  Down(WorldOf("Bone"));
  Move(WorldOf("Bone") + Vector2{1, 1});
  engine::Input::CancelAll();
  Step();
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_TRUE(ItemNamed("Bone")->IsMoving);
  EXPECT_GE(FramesHome("Bone"), 0);
  EXPECT_EQ(Anchored("Bone"), home);
  EXPECT_FALSE(IsWin());
  // The level is still solvable.
  DragTo("Bone", WorldOf("Bowl"));
  EXPECT_TRUE(IsWin());
}

TEST_F(MovePlay, LandingsThatPickNothing) {
  Open(kMove);
  // Empty ground: the hand comes back at once and nothing moves.
  Down(WorldOf("Bowl") + Vector2{-2, 0});
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_EQ(resumes, 1);
  Up(WorldOf("Bowl") + Vector2{-2, 0});
  // An item sliding home is refused.
  DragTo("Bone", WorldOf("Bone") + Vector2{0, 2});
  Up(WorldOf("Bone"));
  ASSERT_TRUE(ItemNamed("Bone")->IsMoving);
  Down(WorldOf("Bone"));
  EXPECT_FALSE(Tools().IsTouched);
  Move(WorldOf("Bowl"));
  EXPECT_FALSE(IsWin());
  Up(WorldOf("Bowl"));
  // A second finger never drags.
  Step(120);
  Down(WorldOf("Bowl") + Vector2{-2, 0}, 0);
  Down(WorldOf("Bone"), 1);
  Move(WorldOf("Bowl"), 1);
  EXPECT_FALSE(IsWin());
}

TEST_F(MovePlay, MultiMoveItemByItemWithTheBar) {
  Open(kMulti);
  // The bone over the rabbit's bowl: not its own, home on release.
  DragTo("Bone", WorldOf("Rabbit"));
  EXPECT_TRUE(Tools().IsTouched);
  Up(WorldOf("Rabbit"));
  EXPECT_TRUE(ItemNamed("Bone")->IsMoving);
  Step(90);
  // Over the rug (a target without a marker): nothing is placed.
  DragTo("Carrot", WorldOf("Rug"));
  Up(WorldOf("Rug"));
  EXPECT_TRUE(ItemNamed("Carrot")->IsMoving);
  Step(90);
  const std::vector<std::pair<std::string, std::string>> order = {
      {"Carrot", "Rabbit"}, {"Bone", "Dog"}, {"Fish", "Cat"}};
  const float expected[] = {1 / 3.f, 2 / 3.f, 1.f};
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i].first);
    DragTo(order[i].first, WorldOf(order[i].second));
    EXPECT_FALSE(Tools().IsTouched);  // placed: the drag ended under the finger
    ASSERT_FALSE(bars.empty());
    EXPECT_NEAR(bars.back().first, expected[i], 1e-5f);
    EXPECT_EQ(IsWin(), i == 2);
    EXPECT_TRUE(Shown(order[i].first));
    EXPECT_EQ(Anchored(order[i].first), (Vector2{-250.f + 250.f * static_cast<float>(i), 400}));
    Up(WorldOf(order[i].second));
  }
  EXPECT_EQ(dynamic_cast<MultiMoveLevelController*>(Level())->placedCount(), 3);
}

TEST_F(MovePlay, MultiSortInOrderAndOutOfOrder) {
  Open(kSort);
  auto* level = dynamic_cast<MoveMultiSortLevelController*>(Level());
  auto anim = [&] {
    return Find("Character")->GetComponent<engine::CharacterAnimation>()->currentAnimation();
  };
  EXPECT_EQ(anim(), "quest");
  // The middle ball first: nothing while dragged, home and a failed attempt on release.
  DragTo("Middle", WorldOf("Spot"));
  EXPECT_TRUE(Shown("Middle"));
  EXPECT_FALSE(GameplayManager::Ins->HintHand->activeSelf());
  Up(WorldOf("Spot"));
  EXPECT_TRUE(ItemNamed("Middle")->IsMoving);
  EXPECT_TRUE(GameplayManager::Ins->HintHand->activeSelf());
  Step(90);
  const char* names[] = {"Big", "Middle", "Small"};
  const char* anims[] = {"quest1", "quest2", "solve"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    DragTo(names[k], WorldOf("Spot"));
    EXPECT_FALSE(Shown(names[k]));
    EXPECT_EQ(Tools().IsTouched, k == 2);  // a sort ends the drag; the win stops the tools instead
    EXPECT_EQ(anim(), anims[k]);
    EXPECT_EQ(level->Item->sprite, "levels/snowman_" + std::to_string(k + 1));
    EXPECT_NEAR(bars.back().first, (k + 1) / 3.f, 1e-5f);
    EXPECT_EQ(IsWin(), k == 2);
    Up(WorldOf("Spot"));
  }
}

TEST_F(MovePlay, CheatWinOnEachMoveKind) {
  struct Case {
    int level;
    const char* hiddenItem;  // shown during play, hidden after the declared win ("" : none)
  };
  const Case cases[] = {{kMove, ""}, {kMulti, ""}, {kSort, "Big"}};
  Open(kMove);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GoToLevel(c.level);
    Step();
    GameplayManager::Ins->CheatWin();
    Step();
    EXPECT_TRUE(IsWin());
    EXPECT_FALSE(Tools().IsPlaying);
    if (*c.hiddenItem) {
      EXPECT_FALSE(Shown(c.hiddenItem));
    }
    const std::string name = c.level == kSort ? "Big" : c.level == kMulti ? "Carrot" : "Bone";
    const Vector2 before = WorldOf(name);
    Down(WorldOf(name));
    Move(WorldOf(name) + Vector2{1, 1});
    EXPECT_EQ(WorldOf(name), before);  // nothing is dragged after the win
    Up(WorldOf(name));
  }
}

}  // namespace
