// Wrong answers on levels with several items get the level's own reaction:
// on a multi-move level a wrong item, or a right item let go on a target not
// its own; on a multi-sort level an item dropped on the spot out of order.
// Each plays its clip once, counts one failed attempt and sends the item
// home, and the level then waits again with the clip of the stage it is at.
// Items matched by colour carry a symbol while the shape-marks switch is on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/move/MoveMultiSortLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/format/LevelFormat.h"
#include "game/ui/ShapeSymbol.h"
#include "tests/play/ToolsBoot.h"

namespace {

using nlohmann::json;

constexpr int kMultiMove = 941, kMultiSort = 942;

// The level in the game's own tree, from a level file's text.
std::string Expanded(const std::string& text, int n) {
  json file = json::parse(text);
  std::string error;
  EXPECT_TRUE(LevelFormats::Expand(file, "Levels/Level" + std::to_string(n) + ".json", error)) << error;
  return file.dump();
}

const char* kClips = R"("quest": [["Dog", "scale", [[0, 1, 1], [0.5, 1.1, 1.1], [1.0, 1, 1]]]],
  "quest1": [["Dog", "rotation", [[0, -5], [0.5, 5], [1.0, -5]]]],
  "quest2": [["Dog", "rotation", [[0, -9], [0.5, 9], [1.0, -9]]]],
  "pout": [["Dog", "scale", [[0, 1, 1], [0.25, 1.3, 0.8], [0.5, 1, 1]]]],
  "solve": [["Dog", "scale", [[0, 1, 1], [0.3, 1.2, 1.2], [0.6, 1, 1]]]], "end": [])";

// The rabbit, the dog and the cat each want their food; a sock is the
// wrong item. Reactions: the sock anywhere, the carrot on the dog.
std::string FeedLevel() {
  return Expanded(std::string(R"({"version": 2, "level": {"kind": "multi-move",
    "question": {"en": "Feed them all!"}, "IsItemRemain": true,
    "ItemWinPos": [[-200, 100], [0, 100], [200, 100]], "ItemWinRos": [[0, 0], [0, 0], [0, 0]],
    "ItemWinScale": [[0.5, 0.5, 1], [0.5, 0.5, 1], [0.5, 0.5, 1]], "WinPoint": "#Character/Rabbit",
    "reactions": [{"item": "Sock", "play": "pout", "sound": "squeak", "text": {"en": "Yuck!"}},
                  {"item": "Carrot", "target": "Character/Dog", "play": "pout"}]},
  "picture": [{"name": "Character", "animations": {)") +
                      kClips + R"(}, "children": [
      {"name": "Rabbit", "at": [-200, 150], "size": [140, 140], "sprite": "emoji:🐰", "target": 0},
      {"name": "Dog", "at": [0, 150], "size": [140, 140], "sprite": "emoji:🐶", "target": 1},
      {"name": "Cat", "at": [200, 150], "size": [140, 140], "sprite": "emoji:🐱", "target": 2}]},
    {"name": "Carrot", "at": [-225, -200], "size": [100, 100], "sprite": "emoji:🥕", "item": {"ItemId": 0},
     "symbol": "star"},
    {"name": "Bone", "at": [-75, -200], "size": [100, 100], "sprite": "emoji:🦴", "item": {"ItemId": 1}},
    {"name": "Fish", "at": [75, -200], "size": [100, 100], "sprite": "emoji:🐟", "item": {"ItemId": 2}},
    {"name": "Sock", "at": [225, -200], "size": [100, 100], "sprite": "emoji:🧦",
     "item": {"IsRightItem": false}}]})",
                  kMultiMove);
}

// Three tiles go onto the dog's spot in order; the third dropped early
// gets a reaction.
std::string SortLevel() {
  return Expanded(std::string(R"({"version": 2, "level": {"kind": "multi-sort",
    "question": {"en": "In order!"}, "Hint": "#Frame", "MoveItem": ["#First", "#Second", "#Third"],
    "reactions": [{"item": "Third", "play": "pout", "text": {"en": "Not yet!"}}]},
  "picture": [{"name": "Spot", "at": [0, 120], "size": [300, 260], "layer": "PassBox",
      "components": [{"type": "BoxCollider2D", "size": [300, 260]}]},
    {"name": "Character", "animations": {)") +
                      kClips + R"(}, "children": [
      {"name": "Dog", "at": [0, 120], "size": [140, 140], "sprite": "emoji:🐶"}]},
    {"name": "Frame", "size": [120, 120], "sprite": "shapes/rounded"},
    {"name": "First", "at": [-200, -200], "size": [100, 100], "sprite": "emoji:🥇", "item": true},
    {"name": "Second", "at": [0, -200], "size": [100, 100], "sprite": "emoji:🥈", "item": true},
    {"name": "Third", "at": [200, -200], "size": [100, 100], "sprite": "emoji:🥉", "item": true}]})",
                  kMultiSort);
}

class MultiReactions : public ToolsBoot {
 protected:
  void Open(int n) {
    ServeLevel(kMultiMove, FeedLevel());
    ServeLevel(kMultiSort, SortLevel());
    BootToLevel(n);
    failedToken = GameplayManager::Ins->Failed.Subscribe([this] { ++failed; });
  }
  void TearDown() override {
    if (GameplayManager::Ins) GameplayManager::Ins->Failed.Unsubscribe(failedToken);
    ToolsBoot::TearDown();
  }
  engine::GameObject* Named(const std::string& name) const {
    return Level() ? Level()->gameObject()->Find(name) : nullptr;
  }
  engine::Vector2 CentreOf(const std::string& name) const {
    engine::GameObject* object = Named(name);
    engine::Rect r;
    EXPECT_TRUE(object && (Payoff::DrawnBounds(*object, r) || Payoff::AreaOf(*object, r))) << name;
    return r.Center();
  }
  void Drag(const std::vector<std::string>& path) {
    CheckGesture g;
    for (const std::string& name : path) g.points.push_back(CentreOf(name));
    levelcheck::PlayGesture(g);
  }
  int Played(size_t i) const { return Reactions::Of(*Level())->PlayedCount(i); }
  // What the level's own animation (the one with the reaction's clip) plays.
  std::string Clip() const {
    for (const auto* anim : Level()->gameObject()->GetComponentsInChildren<engine::CharacterAnimation>())
      if (anim->HasAnimation("pout")) return anim->currentAnimation();
    return {};
  }

  int failed = 0;
  engine::Event<>::Token failedToken = 0;
};

TEST_F(MultiReactions, MultiMoveAnswersAWrongItemAndARightItemOnAnotherTarget) {
  struct Case {
    const char* what;
    std::vector<std::string> drag;  // from the item, over these objects, to the last
    int reaction;                   // -1: none plays
  };
  const Case cases[] = {
      {"the wrong item on a target", {"Sock", "Character/Cat"}, 0},
      {"the wrong item off every target", {"Sock", "Bone"}, 0},
      {"a right item let go on another's target", {"Carrot", "Character/Dog"}, 1},
      {"a right item on a target with no reaction listed", {"Bone", "Character/Cat"}, -1},
  };
  Open(kMultiMove);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoToLevel(kMultiMove);
    failed = 0;
    const engine::Vector2 home = CentreOf(c.drag.front());
    Drag(c.drag);
    EXPECT_FALSE(IsWin());
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Played(i), static_cast<int>(i) == c.reaction ? 1 : 0) << i;
    if (c.reaction >= 0) {
      EXPECT_EQ(failed, 1);  // once, through the reaction
      EXPECT_EQ(Clip(), "pout");
    }
    levelcheck::StepFrames(60);
    const engine::Vector2 back = CentreOf(c.drag.front());
    EXPECT_NEAR(back.x, home.x, 1e-3f);
    EXPECT_NEAR(back.y, home.y, 1e-3f);
    EXPECT_EQ(Clip(), "quest");
  }
}

TEST_F(MultiReactions, PassingOverAnotherTargetOnTheWayIsNoAttempt) {
  Open(kMultiMove);
  Drag({"Carrot", "Character/Dog", "Character/Rabbit"});
  EXPECT_EQ(Played(1), 0);
  EXPECT_EQ(failed, 0);
  Drag({"Bone", "Character/Dog"});
  Drag({"Fish", "Character/Cat"});
  EXPECT_TRUE(IsWin());
}

TEST_F(MultiReactions, MultiSortAnswersAnItemOutOfOrderAndWaitsWithItsStage) {
  Open(kMultiSort);
  Drag({"Third", "Spot"});
  EXPECT_EQ(Played(0), 1);
  EXPECT_EQ(failed, 1);
  levelcheck::StepFrames(60);
  EXPECT_EQ(Clip(), "quest");
  Drag({"First", "Spot"});
  ASSERT_EQ(dynamic_cast<MoveMultiSortLevelController*>(Level())->sortedCount(), 1);
  EXPECT_EQ(Clip(), "quest1");
  Drag({"Third", "Spot"});
  EXPECT_EQ(Played(0), 2);
  EXPECT_EQ(failed, 2);
  // Back to the stage reached, not to the first stage's clip.
  EXPECT_EQ(Clip(), "pout");
  EXPECT_EQ(dynamic_cast<MoveMultiSortLevelController*>(Level())->sortedCount(), 1);
  levelcheck::StepFrames(60);
  EXPECT_EQ(dynamic_cast<MoveMultiSortLevelController*>(Level())->sortedCount(), 1);
  EXPECT_EQ(Clip(), "quest1");
  // Dropped away from the spot it is no attempt at the order: no reaction.
  const engine::Vector2 away = (CentreOf("Second") + CentreOf("Third")) * 0.5f;
  levelcheck::PlayGesture({.points = {CentreOf("Third"), away}});
  EXPECT_EQ(Played(0), 2);
  Drag({"Second", "Spot"});
  Drag({"Third", "Spot"});
  EXPECT_TRUE(IsWin());
}

TEST_F(MultiReactions, ColourMatchedItemsShowTheirSymbolWithShapeMarks) {
  AccessibilitySettings::Set(AccessibilitySettings::Switch::ShapeMarks, false);
  Open(kMultiMove);
  auto* symbol = Named("Carrot")->GetComponent<ShapeSymbol>();
  ASSERT_NE(symbol, nullptr);
  engine::GameObject* badge = symbol->badge();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->transform()->parent(), Named("Carrot")->transform());
  EXPECT_EQ(badge->GetComponent<engine::Image>()->sprite, "symbols/star");
  EXPECT_FALSE(badge->activeInHierarchy());
  AccessibilitySettings::Set(AccessibilitySettings::Switch::ShapeMarks, true);
  EXPECT_TRUE(badge->activeInHierarchy());
  // It sits inside the item's corner, and the other items have none.
  engine::Rect item, mark;
  ASSERT_TRUE(Payoff::DrawnBounds(*Named("Carrot"), item));
  ASSERT_TRUE(Payoff::DrawnBounds(*badge, mark));
  EXPECT_GT(mark.Center().x, item.Center().x);
  EXPECT_GT(mark.Center().y, item.Center().y);
  EXPECT_TRUE(item.Contains(mark.Center()));
  EXPECT_EQ(Named("Bone")->GetComponent<ShapeSymbol>(), nullptr);
  // A level opened with the switch on shows it from the start.
  GoToLevel(kMultiMove);
  EXPECT_TRUE(Named("Carrot")->GetComponent<ShapeSymbol>()->badge()->activeInHierarchy());
  AccessibilitySettings::Set(AccessibilitySettings::Switch::ShapeMarks, false);
}

TEST(ShapeSymbolFormat, ABadSymbolIsRefused) {
  struct Case {
    const char* symbol;
    bool ok;
  };
  const Case cases[] = {{R"("star")", true}, {R"("emoji:🌙")", true}, {"3", false}, {R"("")", false}};
  for (const Case& c : cases) {
    json file = json::parse(std::string(R"({"version": 2, "level": {"kind": "move", "question": {"en": "?"}},
      "picture": [{"name": "Sock", "size": [100, 100], "sprite": "emoji:🧦", "item": true, "symbol": )") +
                            c.symbol + "}]}");
    std::string error;
    EXPECT_EQ(LevelFormats::Expand(file, "Levels/Level1.json", error), c.ok) << c.symbol << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("symbol"), std::string::npos) << error;
    }
  }
}

}  // namespace
