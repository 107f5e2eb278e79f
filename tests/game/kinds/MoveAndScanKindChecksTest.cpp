// The level checker's validation hooks of the scan and move kinds, on small
// levels with one thing wrong each.
#include <string>
#include <vector>

#include "game/kinds/LevelKind.h"
#include "tests/game/kinds/move/MoveLevelFixture.h"

namespace {

// The order matters: Cup comes first and Plate second in MoveItem, and the expected problems name
// them by that place. Plate's ItemId is 1, so it needs a second entry in the win lists and a
// second target.
const std::vector<ItemSpec> kItems = {{"Cup", 100, 0, 0}, {"Plate", 200, 0, 1}};

// The lists are pasted as raw JSON members in front of MoveItem, so they must not end in a comma;
// a case adds a further member by appending ", ..." to them. With targets at 1, the item with
// ItemId 1 has nowhere to go.
std::string Multi(const std::string& lists, int targets = 2) {
  return R"({"version": 1, "name": "Multi", "rect": {},
  "components": [{"type": "MultiMoveLevelController", "levelComment": "?", )" +
         lists + R"(, "MoveItem": )" + Refs(kItems) + R"(}], "children": [)" + AnimJson() +
         TargetsJson(targets) + ItemsJson(kItems) + "]}";
}

// Clearing allRight affects the second item alone, which is why the problem names MoveItem[1]. An
// empty reactionItem leaves the LevelReactions component out altogether.
std::string Sort(int sprites, bool allRight = true, const std::string& reactionItem = "") {
  std::vector<ItemSpec> items = kItems;
  items[1].right = allRight;
  std::string list;
  // Puts a comma before each name but the first: 3 sprites give "s0", "s1", "s2".
  for (int i = 0; i < sprites; ++i) list += std::string(i ? ", " : "") + "\"s" + std::to_string(i) + "\"";
  return R"({"version": 1, "name": "Sort", "rect": {},
  "components": [{"type": "MoveMultiSortLevelController", "levelComment": "?",
    "Item": "#Bowl", "Hint": "#Frame", "ItemSprites": [)" +
         list + R"(], "MoveItem": )" + Refs(items) + "}" +
         (reactionItem.empty() ? ""
                               : R"(, {"type": "LevelReactions", "reactions": [{"item": ")" + reactionItem +
                                     R"(", "play": "quest"}]})") +
         R"(],
  "children": [{"name": "Bowl", "rect": {}, "components": [{"type": "Image"}]}, {"name": "Frame", "rect": {}})" +
         TargetsJson(1) + ItemsJson(items) + "]}";
}

// The tray is the same Box referenced several times, since these cases depend on the length of
// ItemBox. Ring and Coin are listed in FindItem; Stray has a collider too but is left out, so it
// is there to be reported in whichever scan level is built.
std::string Scan(int numItem, int boxes) {
  std::string refs;
  for (int i = 0; i < boxes; ++i) refs += std::string(i ? ", " : "") + "\"#Box\"";
  return R"({"version": 1, "name": "Scan",
  "components": [{"type": "ScanLevelController", "levelComment": "?", "numItem": )" +
         std::to_string(numItem) +
         R"(, "IsFindItem": true, "Hint": "#Hint", "Base": "#Base", "ScanTool": "#Lens",
    "FindItem": ["#Items/Ring", "#Items/Coin"], "ItemBox": [)" +
         refs + R"(]}],
  "children": [{"name": "Hint"}, {"name": "Base"}, {"name": "Lens", "rect": {}}, {"name": "Box", "rect": {}},
    {"name": "Stray", "layer": 7, "components": [{"type": "CircleCollider2D"}]},
    {"name": "Items", "children": [
      {"name": "Ring", "layer": 6, "components": [{"type": "CircleCollider2D"}]},
      {"name": "Coin", "layer": 6, "components": [{"type": "CircleCollider2D"}]}]}]})";
}

using KindChecks = LevelFixture;

TEST_F(KindChecks, EachBrokenLevelIsNamedByItsProblem) {
  // Two entries in each list, one for each right item, so ItemId 0 and 1 both have a position,
  // rotation and scale.
  const std::string goodLists =
      R"("ItemWinPos": [[1, 1], [2, 2]], "ItemWinRos": [[0, 0], [0, 0]], "ItemWinScale": [[1, 1, 1], [1, 1, 1]])";
  struct Case {
    const char* what;
    std::string json;
    std::string problem;  // "" : none expected
  };
  // Each broken case changes one thing against a good level. With one ItemWinScale entry, ItemId 1
  // falls outside the list, hence the sizes 2/2/1. Sorting two items takes one picture more than
  // there are items, so 3 pass and 2 fail. A reaction to Plate is fine because it can be tried
  // before Cup, while Cup is first and can't come too early.
  const Case cases[] = {
      {"multi-move as it should be", Multi(goodLists), ""},
      {"an ItemId beyond ItemWinScale",
       Multi(
           R"("ItemWinPos": [[1, 1], [2, 2]], "ItemWinRos": [[0, 0], [0, 0]], "ItemWinScale": [[1, 1, 1]])"),
       "ItemId is outside ItemWinPos/ItemWinRos/ItemWinScale (2/2/1 entries)"},
      {"ItemWinPos longer than the right items",
       Multi(
           R"("ItemWinPos": [[1, 1], [2, 2], [3, 3]], "ItemWinRos": [[0, 0], [0, 0], [0, 0]], "ItemWinScale": [[1, 1, 1], [1, 1, 1], [1, 1, 1]])"),
       "ItemWinPos has 3 entries but there are 2 right items"},
      {"no target for ItemId 1", Multi(goodLists, 1),
       "Plate (ItemId 1): no target has a LevelMovePointController"},
      {"reversed multi-move", Multi(goodLists + R"(, "IsReverse": true)"), "IsReverse"},
      {"multi-sort as it should be", Sort(3), ""},
      {"a stage picture short", Sort(2), "ItemSprites has 2 stage pictures; 2 items need 3"},
      {"a wrong item in the order", Sort(3, false), "MoveItem[1] has IsRightItem clear"},
      {"a reaction to an item out of order", Sort(3, true, "Plate"), ""},
      {"a reaction to the first item, never out of order", Sort(3, true, "Cup"),
       "reaction 0: Cup comes first in the order, so it is never out of order"},
      {"find items with a tray too short", Scan(2, 1), "ItemBox has 1 boxes but up to numItem 2"},
      {"a findable thing not listed", Scan(2, 2),
       "Scan/Stray can be found by the lens but is not in FindItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseLevelController* level = Build<BaseLevelController>(c.json);
    ASSERT_NE(level, nullptr);
    const LevelKind* kind = LevelKinds::For(*level);
    ASSERT_NE(kind, nullptr);
    LevelCheck check{*level, 5, {}};
    // The hook is called directly, so the problems come from the kind's own validation and not
    // from playing the level.
    kind->validate(check);
    std::string all;
    for (const std::string& p : check.problems) all += p + "\n";
    if (c.problem.empty()) {
      EXPECT_TRUE(check.problems.empty()) << all;
    } else {
      // Looks for the text among the joined problems instead of comparing the whole, so a level
      // may report further problems without failing its case.
      EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
    // Every kind also has a solution and wrong gestures from the level's own data.
    if (c.problem.empty()) {
      EXPECT_FALSE(kind->defaultSolution(*level).empty());
      // The solution list passed in is empty, so the hook has to find wrong gestures from the
      // level alone.
      EXPECT_FALSE(kind->wrongGestures(*level, {}).empty());
    }
    // The cases share one test, and gtest runs SetUp once per test. Clearing the scene and calling
    // it by hand gives the next level a fresh start.
    engine::Scene::Active().Clear();
    SetUp();
  }
}

}  // namespace
