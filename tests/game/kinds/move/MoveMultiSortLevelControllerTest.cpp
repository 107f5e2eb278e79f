/*
 * Checks a level in which items must be brought to one target in the order of MoveItem, each
 * moving the picture, the animation and the bar one stage on. Start builds the level from JSON,
 * lets the items take their homes and collects the four sortable items plus a stone that the level
 * does not list. The tests then send drag reports through Check and compare the verdicts with the
 * stage reached. Wrong drops, the hint frame, a missing stage picture and an early win are covered
 * as well.
 */
#include "engine/anim/CharacterAnimation.h"
#include "engine/ui/Image.h"
#include "game/kinds/move/MoveMultiSortLevelController.h"
#include "game/kinds/move/MoveVerdict.h"
#include "tests/game/kinds/move/MoveLevelFixture.h"

namespace {

// The first four are the sorting order; SortJson leaves Stone out of MoveItem, so it exists in the
// scene as an item that can be dragged but never sorted.
const std::vector<ItemSpec> kItems = {
    {"Egg", 100, 0}, {"Flour", 200, 0}, {"Milk", 300, 0}, {"Butter", 400, 0}, {"Stone", 500, 0, 0, false}};

// Sprites are named stage0, stage1 and so on. Four items need five of them, one for the start and
// one after each item; AnimJson(4) supplies the matching "quest" to "quest3".
std::string SortJson(int sprites = 6) {
  std::string list;
  for (int i = 0; i < sprites; ++i) list += std::string(i ? ", " : "") + "\"stage" + std::to_string(i) + "\"";
  return R"({"version": 1, "name": "Sort", "rect": {},
  "components": [{"type": "MoveMultiSortLevelController", "levelComment": "?",
    "Anim": "#Character", "Item": "#Bowl", "ItemSprites": [)" +
         list + R"(], "Hint": "#Frame", "MoveItem": )" + Refs({kItems.begin(), kItems.begin() + 4}) + R"(}],
  "children": [{"name": "Bowl", "rect": {}, "components": [{"type": "Image"}]},
               {"name": "Frame", "rect": {"sizeDelta": [10, 10]}}, )" +
         AnimJson(4) + TargetsJson(1) + ItemsJson(kItems) + "]}";
}

class MultiSortLevel : public MoveLevelFixture {
 protected:
  MoveMultiSortLevelController* Start(int sprites = 5) {
    MoveMultiSortLevelController* level = Build<MoveMultiSortLevelController>(SortJson(sprites));
    Step();
    level->OnLevelStart();
    // Appends to the list, so a test that starts a second level has to empty items first, or the
    // indexes would still lead to the old level's objects.
    for (size_t i = 0; i < 4; ++i) items.push_back(ItemOf(*level, i));
    stone = level->transform()->Find("Stone")->gameObject()->GetComponent<LevelMoveItemController>();
    target = Target(*level, 0);
    return level;
  }
  std::vector<LevelMoveItemController*> items;
  LevelMoveItemController* stone = nullptr;
  LevelMovePointController* target = nullptr;
};

TEST_F(MultiSortLevel, InOrderEachItemMovesTheStageOn) {
  MoveMultiSortLevelController* level = Start();
  EXPECT_EQ(level->Item->sprite, "stage0");
  EXPECT_EQ(level->Anim->currentAnimation(), "quest");
  const char* anims[] = {"quest1", "quest2", "quest3", "solve"};
  // For k = 0 the first item gives a bar of 1 / 4, "stage1" and "quest1"; for k = 3 the bar is 1,
  // the picture "stage4", the animation "solve", and only then is a verdict raised.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Sorting an item switches IsTouched off, which ends the drag, so each round has to begin a
    // new touch.
    player->IsTouched = true;
    // While dragged, over the target: sorted before the finger lifts.
    const std::vector<bool> verdicts = Check(*level, Over(items[k], target));
    EXPECT_EQ(verdicts, k == 3 ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_FALSE(Shown(items[k]));
    // The report passed in is empty because the bar depends on the items sorted so far and not on
    // the drag.
    EXPECT_FLOAT_EQ(level->GetNumFillBar(MoveVerdict{}), (k + 1) / 4.f);
    EXPECT_EQ(level->Item->sprite, "stage" + std::to_string(k + 1));
    EXPECT_EQ(level->Anim->currentAnimation(), anims[k]);
    if (k < 3) {
      EXPECT_FALSE(player->IsTouched);
    }
  }
  Step(40);
  EXPECT_EQ(level->Anim->currentAnimation(), "end");
  EXPECT_FALSE(Shown(level->Hint.Get()));
  EXPECT_TRUE(Shown(stone));  // not in MoveItem: left alone
  EXPECT_EQ(engine::Log::CapturedErrors("MoveMultiSortLevelController"), 0);
}

// Every drag that sorts nothing: nothing happens while it is dragged, and a
// real drop is a failed attempt with the item sliding home; a tap is not.
TEST_F(MultiSortLevel, WrongDropTable) {
  struct Case {
    const char* what;
    int item;  // 0..3 in order, 4 the stone (never sorted)
    bool overTarget;
    bool released;
    bool failed;
    bool expectedIsWrong = false;  // the expected item is marked a wrong item
    bool tapped = false;
  };
  const Case cases[] = {
      {"a later item over the target, still dragged", 1, true, false, false},
      {"a later item released on the target", 1, true, true, true},
      {"the expected item released away", 0, false, true, true},
      {"the expected item tapped", 0, false, true, false, false, true},
      {"the stone released on the target", 4, true, true, true},
      {"the expected item, marked wrong, released on the target", 0, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveMultiSortLevelController* level = Start();
    // Being next in order is not enough: an item marked wrong is refused even on the target.
    if (c.expectedIsWrong) items[0]->IsRightItem = false;
    LevelMoveItemController* item = c.item == 4 ? stone : items[c.item];
    item->OnSelectItem();
    if (!c.tapped) item->rectTransform()->anchoredPosition = {600, 600};
    const MoveVerdict report = c.overTarget ? Over(item, target, c.released) : ReleasedAway(item);
    EXPECT_EQ(Check(*level, report), c.failed ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_TRUE(Shown(item));
    // A release sends the item home in each of these cases, tap included; during a drag it stays
    // with the finger.
    EXPECT_EQ(item->IsMoving, c.released);
    EXPECT_EQ(level->sortedCount(), 0);
    EXPECT_EQ(level->Item->sprite, "stage0");
    engine::Scene::Active().Clear();
    // These pointers lead into the scene just cleared, and Start would append the new ones behind
    // them.
    items.clear();
    SetUp();
  }
}

TEST_F(MultiSortLevel, HintFrameFollowsTheExpectedItemThirtyUnitsLarger) {
  MoveMultiSortLevelController* level = Start();
  level->OnUseHint();
  EXPECT_TRUE(Shown(level->Hint.Get()));
  EXPECT_EQ(level->Hint->position(), items[0]->transform()->position());
  // The item measures 100 by 80, and 30 more on each axis gives 130 by 110, whatever size the
  // frame had in the JSON.
  EXPECT_EQ(level->Hint->sizeDelta, engine::Vector2(130, 110));
  Check(*level, Over(items[0], target));
  // Sorting the first item moves the frame on by itself, with no second call to OnUseHint.
  EXPECT_EQ(level->Hint->position(), items[1]->transform()->position());
}

TEST_F(MultiSortLevel, AStageBeyondItemSpritesIsAnErrorAndThePictureStays) {
  MoveMultiSortLevelController* level = Start(3);  // stages 0..2 only
  Check(*level, Over(items[0], target));
  Check(*level, Over(items[1], target));
  EXPECT_EQ(level->Item->sprite, "stage2");
  // The third item asks for stage 3, but the pictures end at stage2. It still counts as sorted, as
  // the count of 3 below shows, and only the picture stays behind.
  EXPECT_TRUE(Check(*level, Over(items[2], target)).empty());
  EXPECT_EQ(level->Item->sprite, "stage2");
  EXPECT_EQ(engine::Log::CapturedErrors("no stage picture 3"), 1);
  EXPECT_EQ(level->sortedCount(), 3);
}

TEST_F(MultiSortLevel, CheatWinHidesEveryItemAndTheFrame) {
  MoveMultiSortLevelController* level = Start();
  level->OnUseHint();
  // Ends the level with nothing sorted, so the items are hidden by the ending itself and not by
  // earlier drops.
  level->OnLevelEnd();
  for (LevelMoveItemController* item : items) EXPECT_FALSE(Shown(item));
  EXPECT_FALSE(Shown(level->Hint.Get()));
  EXPECT_EQ(level->Anim->currentAnimation(), "solve");
}

}  // namespace
