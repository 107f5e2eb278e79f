/*
 * Feeds hand-made MoveVerdict reports to a MultiMoveLevelController built from JSON and checks
 * what each drop leaves behind: the verdict, the fill bar, and where the items lie and whether
 * they show. A test sets its MultiOptions, Start turns them into a level through MultiJson and
 * fills items in the order of kItems, and Check passes a report from Over, Away or ReleasedAway to
 * CheckWin. The level answers true once the third right item is placed, false for a failed
 * attempt, and nothing otherwise.
 */
#include "engine/physics/Collider2D.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "tests/game/kinds/move/MoveLevelFixture.h"

namespace {

// Three right items for targets 0..2, and a wrong one.
const std::vector<ItemSpec> kItems = {
    {"Cup", 100, 0, 0}, {"Plate", 200, 0, 1}, {"Fork", 300, 0, 2}, {"Sock", 400, 0, 0, false}};

// Each field feeds one part of MultiJson, and a test overrides only those it is about. With the
// defaults placed items stay, a drop that misses slides home and a wrong item ends the game.
struct MultiOptions {
  bool remain = true;
  bool freeMove = false;
  bool gameOver = true;
  bool winOff = false;
  std::string winPos = "[[10, 10], [0, 0], [30, 30]]";
};

std::string MultiJson(const MultiOptions& o) {
  return R"({"version": 1, "name": "Multi", "rect": {},
  "components": [{"type": "MultiMoveLevelController", "levelComment": "?",
    "IsItemRemain": )" +
         std::string(o.remain ? "true" : "false") + R"(, "IsFreeMove": )" + (o.freeMove ? "true" : "false") +
         R"(, "IsWinOffItem": )" + (o.winOff ? "true" : "false") + R"(,
    "ItemWinPos": )" +
         o.winPos +
         R"(, "ItemWinRos": [[0, 0], [0, 0], [0, 180]], "ItemWinScale": [[2, 2, 1], [1, 1, 1], [1, 1, 1]],
    "Anim": "#Character", "Win": "#Win", "Base": "#Base",)" +
         (o.gameOver ? R"( "GameOver": "#GameOver",)" : "") + R"( "MoveItem": )" + Refs(kItems) + R"(}],
  "children": [{"name": "Win"}, {"name": "Base"}, {"name": "GameOver"}, )" +
         AnimJson() + TargetsJson(3) + ItemsJson(kItems) + "]}";
}

class MultiMoveLevel : public MoveLevelFixture {
 protected:
  MultiMoveLevelController* Start(const MultiOptions& o = {}) {
    MultiMoveLevelController* level = Build<MultiMoveLevelController>(MultiJson(o));
    Step();
    level->OnLevelStart();
    // Appends without clearing, so a test that calls Start again must empty items first, or
    // items[0] would still be the old level's Cup.
    for (size_t i = 0; i < kItems.size(); ++i) items.push_back(ItemOf(*level, i));
    return level;
  }
  bool Pickable(LevelMoveItemController* item) {
    return item->gameObject()->GetComponent<engine::Collider2D>()->enabled();
  }
  std::vector<LevelMoveItemController*> items;
};

TEST_F(MultiMoveLevel, ItemByItemWithTheBar) {
  MultiMoveLevelController* level = Start();
  // Every item starts far from its win position, so a later (10, 10) or (30, 30) can come only
  // from the placement, and Plate still at (500, 500) shows that its entry moved nothing.
  for (LevelMoveItemController* item : items) item->rectTransform()->anchoredPosition = {500, 500};
  struct Step {
    int item;
    float bar;
    bool shown;
    engine::Vector2 at;
  };
  // Cup is laid out at (10, 10) and doubled, Plate's (0, 0) entry hides it,
  // Fork is the last: OnLevelEnd lays it out, mirrored by its 180 degree tilt.
  const Step steps[] = {
      {0, 1 / 3.f, true, {10, 10}}, {1, 2 / 3.f, false, {500, 500}}, {2, 1.f, true, {30, 30}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    // Set again for each item because the placement before it cleared the flag; without this the
    // check below would pass for nothing.
    player->IsTouched = true;
    const MoveVerdict report = Over(items[s.item], Target(*level, s.item));
    const std::vector<bool> verdicts = Check(*level, report);
    EXPECT_EQ(verdicts, s.bar == 1.f ? std::vector<bool>{true} : std::vector<bool>{});
    // Read after Check, so it counts the item just placed: one of three gives 1/3 after Cup, 2/3
    // after Plate.
    EXPECT_FLOAT_EQ(level->GetNumFillBar(report), s.bar);
    EXPECT_FALSE(player->IsTouched);  // the drag ends at the placement
    EXPECT_FALSE(Pickable(items[s.item]));
    EXPECT_EQ(Shown(items[s.item]), s.shown);
    EXPECT_EQ(items[s.item]->rectTransform()->anchoredPosition, s.at);
  }
  EXPECT_EQ(items[0]->transform()->localScale(), engine::Vector3(2, 2, 1));
  EXPECT_EQ(items[2]->transform()->localScale(), engine::Vector3(-1, 1, 1));
  EXPECT_TRUE(Shown(level->Win.Get()));
}

// Every drop that places nothing, and its verdict: a real drop (and a game
// over) is a failed attempt, a tap where the item lies is not, nor is a drop
// off every target on a free-moving level. Not its own target sends an item
// home even on a free-moving level.
TEST_F(MultiMoveLevel, WrongDropTable) {
  // kOtherTarget and kOverWhileDragged both use target 1 and differ in whether the item is let go,
  // so a row with either must not name item 1, whose own target that is.
  enum Drop { kOtherTarget, kNoMarker, kAway, kOverWhileDragged };
  struct Case {
    const char* what;
    MultiOptions options;
    int item;  // 0..2 right items, 3 the wrong one
    Drop drop;
    bool failed;
    bool slidesHome;
    bool gameOver = false;
    bool tapped = false;
  };
  const MultiOptions freeMove{.freeMove = true};
  const MultiOptions noGameOver{.gameOver = false};
  const Case cases[] = {
      {"right item released over another's target", {}, 0, kOtherTarget, true, true},
      {"right item released over another's target, free-moving", freeMove, 0, kOtherTarget, true, true},
      {"right item over another's target, still dragged", {}, 0, kOverWhileDragged, false, false},
      {"right item released over a target without a marker", {}, 0, kNoMarker, true, true},
      {"right item released away", {}, 1, kAway, true, true},
      {"right item released away, free-moving", freeMove, 1, kAway, false, false},
      {"right item tapped", {}, 1, kAway, false, true, false, true},
      {"wrong item over a target, game over", {}, 3, kOverWhileDragged, true, false, true},
      {"wrong item released over a target, no game over", noGameOver, 3, kOtherTarget, true, true},
      {"wrong item released away", noGameOver, 3, kAway, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiMoveLevelController* level = Start(c.options);
    LevelMoveItemController* item = items[c.item];
    item->OnSelectItem();
    if (!c.tapped) item->rectTransform()->anchoredPosition = {500, 500};
    const MoveVerdict report = c.drop == kOtherTarget        ? Over(item, Target(*level, 1), true)
                               : c.drop == kNoMarker         ? Over(item, nullptr, true)
                               : c.drop == kOverWhileDragged ? Over(item, Target(*level, 1))
                                                             : ReleasedAway(item);
    loses.clear();
    EXPECT_EQ(Check(*level, report), c.failed ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(item->IsMoving, c.slidesHome);
    EXPECT_EQ(level->IsShowingGameOver(), c.gameOver);
    EXPECT_EQ(loses.size(), c.gameOver ? 1u : 0u);
    EXPECT_EQ(level->placedCount(), 0);
    // The framework calls SetUp once for a whole test, so each row cleans up by hand: the scene
    // goes first, then the pointers into it, then SetUp makes a fresh fixture. Leaving items
    // filled would make the next row act on destroyed objects.
    engine::Scene::Active().Clear();
    items.clear();
    SetUp();
  }
}

TEST_F(MultiMoveLevel, ATargetWithoutAMarkerPlacesNothing) {
  MultiMoveLevelController* level = Start();
  // Over a target area that has no LevelMovePointController: the report names no target.
  EXPECT_TRUE(Check(*level, Over(items[0], nullptr)).empty());
  // Let go without having been moved, so it ends like the tapped row of the table: the item goes
  // home and no attempt is counted. The table's markerless row moves the item first and gets
  // false.
  EXPECT_TRUE(Check(*level, Over(items[0], nullptr, true)).empty());
  EXPECT_TRUE(items[0]->IsMoving);
  EXPECT_EQ(level->placedCount(), 0);
  EXPECT_EQ(engine::Log::CapturedErrors("MultiMoveLevelController"), 0);
}

TEST_F(MultiMoveLevel, AReversedLevelHasNoTargetToCompareAndPlacesNothing) {
  MultiMoveLevelController* level = Build<MultiMoveLevelController>(MultiJson({}));
  // Set before the first Step and OnLevelStart so that both run with it; Start would have run them
  // already, so the level is built by hand.
  level->IsReverse = true;
  Step();
  level->OnLevelStart();
  LevelMoveItemController* cup = ItemOf(*level, 0);
  // Off every target the placement holds, but a release there names no target.
  EXPECT_TRUE(Check(*level, Away(cup)).empty());
  EXPECT_TRUE(Check(*level, ReleasedAway(cup)).empty());
  EXPECT_TRUE(cup->IsMoving);
  EXPECT_EQ(level->placedCount(), 0);
  EXPECT_EQ(engine::Log::CapturedErrors("MultiMoveLevelController"), 0);
}

TEST_F(MultiMoveLevel, AnItemIdOutsideTheListsIsAnErrorAndTheItemStays) {
  MultiMoveLevelController* level = Start();
  items[0]->ItemId = 5;
  // Item and target get the same id, so the drop counts as a match and goes on to look up entry 5
  // in lists of three. With only the item changed it would be an ordinary wrong drop.
  Target(*level, 0)->id = 5;
  items[0]->rectTransform()->anchoredPosition = {250, 250};
  EXPECT_TRUE(Check(*level, Over(items[0], Target(*level, 0))).empty());
  EXPECT_EQ(engine::Log::CapturedErrors("ItemId 5"), 1);
  EXPECT_TRUE(Shown(items[0]));
  EXPECT_EQ(items[0]->rectTransform()->anchoredPosition, engine::Vector2(250, 250));
}

TEST_F(MultiMoveLevel, WrongItemGameOverSendsTheWrongItemHomeNotThePlacedOne) {
  MultiMoveLevelController* level = Start();
  Check(*level, Over(items[0], Target(*level, 0)));  // Cup placed at (10, 10)
  LevelMoveItemController* sock = items[3];
  sock->rectTransform()->anchoredPosition = {400, 600};
  player->IsTouched = true;
  EXPECT_EQ(Check(*level, Over(sock, Target(*level, 2))), std::vector<bool>{false});
  EXPECT_EQ(loses.size(), 1u);
  EXPECT_FALSE(Shown(sock));
  EXPECT_TRUE(Shown(items[0]));
  // 90 frames are 1.5 s at 60 frames a second: by then Sock is shown again and on its way home.
  Step(90);
  EXPECT_TRUE(Shown(sock));
  EXPECT_TRUE(sock->IsMoving);
  EXPECT_FALSE(items[0]->IsMoving);
  EXPECT_EQ(items[0]->rectTransform()->anchoredPosition, engine::Vector2(10, 10));
}

TEST_F(MultiMoveLevel, WrongItemWithoutGameOverOnlyGoesHomeOnRelease) {
  MultiMoveLevelController* level = Start({.gameOver = false});
  EXPECT_TRUE(Check(*level, Over(items[3], Target(*level, 0))).empty());
  EXPECT_FALSE(items[3]->IsMoving);
  EXPECT_TRUE(Check(*level, Over(items[3], Target(*level, 0), true)).empty());
  EXPECT_TRUE(items[3]->IsMoving);
  EXPECT_TRUE(loses.empty());
}

TEST_F(MultiMoveLevel, EndHidesEveryItemWithIsWinOffItemAndHidesPlacedOnesWithoutRemain) {
  MultiMoveLevelController* level = Start({.remain = false, .winOff = true});
  Check(*level, Over(items[0], Target(*level, 0)));
  EXPECT_FALSE(Shown(items[0]));  // hidden at once without IsItemRemain
  EXPECT_TRUE(Shown(items[1]));
  // Called with one item placed and three not, so hiding them all, Sock included, is the work of
  // IsWinOffItem.
  level->OnLevelEnd();  // CheatWin
  for (LevelMoveItemController* item : items) EXPECT_FALSE(Shown(item));
}

TEST_F(MultiMoveLevel, CheatWinBeforeAnyPlacementLeavesTheItems) {
  MultiMoveLevelController* level = Start();
  level->OnLevelEnd();
  for (LevelMoveItemController* item : items) EXPECT_TRUE(Shown(item));
  EXPECT_TRUE(Shown(level->Win.Get()));
}

}  // namespace
