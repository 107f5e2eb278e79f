/*
 * Checks the single-target move level by sending it the drag reports that the drag tool would send
 * and reading what it does with them. MoveJson turns a MoveOptions into a level with one right
 * item, one wrong item and one target; Start builds it, lets the items take their homes and starts
 * the level. Attempts go through the fixture's Check, which returns the verdicts raised, while
 * game overs are collected in loses. Tests that loop over a table clear the scene and run SetUp
 * again after each case.
 */
#include "engine/anim/CharacterAnimation.h"
#include "game/kinds/move/MoveLevelController.h"
#include "tests/game/kinds/move/MoveLevelFixture.h"

namespace {

// Key is the right item and Spoon, whose last field is false, the wrong one. Their homes lie on
// opposite sides of the root, and the order here is the order in MoveItem.
const std::vector<ItemSpec> kItems = {{"Key", 100, 0}, {"Spoon", -100, 0, 0, false}};

// Switches for one level. The defaults give a plain level with a game over picture, in which the
// winning item is hidden at the end.
struct MoveOptions {
  bool reverse = false;
  bool freeMove = false;
  bool gameOver = true;
  bool remain = false;
  // JSON text, pasted in as it is. With the default of zero a remaining item stays where it was
  // dropped and is not turned; another value places it there with the rotation from WinRot.
  std::string winPos = "[0, 0]";
  // Name of an object; when empty, the field is left out of the JSON altogether.
  std::string cheatWinItem = "";
  std::string reactions = "";  // the LevelReactions list, when the level has one
};

// GameOver, CheatWinItem and the LevelReactions component are written only when asked for, so the
// level also gets tested with those references unset. The GameOver object itself is always among
// the children. AnimJson comes first after the fixed children because its text has no leading
// comma, while the targets and items bring their own.
std::string MoveJson(const MoveOptions& o) {
  return R"({"version": 1, "name": "Move", "rect": {},
  "components": [{"type": "MoveLevelController", "levelComment": "?",
    "IsReverse": )" +
         std::string(o.reverse ? "true" : "false") + R"(, "IsFreeMove": )" + (o.freeMove ? "true" : "false") +
         R"(, "IsItemRemain": )" + (o.remain ? "true" : "false") + R"(, "WinPos": )" + o.winPos +
         R"(, "WinRot": [0, 0, 30], "CheatWinPos": [7, 8],
    "Anim": "#Character", "WinPoint": "#Target0", "Hint": "#Hint", "Win": "#Win", "Base": "#Base",)" +
         (o.gameOver ? R"( "GameOver": "#GameOver",)" : "") +
         (o.cheatWinItem.empty() ? "" : R"( "CheatWinItem": "#)" + o.cheatWinItem + R"(",)") +
         R"( "MoveItem": )" + Refs(kItems) + "}" +
         (o.reactions.empty() ? "" : R"(, {"type": "LevelReactions", "reactions": )" + o.reactions + "}") +
         R"(],
  "children": [{"name": "Hint", "transform": {"position": [5, 5]}}, {"name": "Win"}, {"name": "Base"}, {"name": "GameOver"}, )" +
         AnimJson() + TargetsJson(1) + ItemsJson(kItems) + "]}";
}

class MoveLevel : public MoveLevelFixture {
 protected:
  // The step must come before any test moves an item, since the place an item has then becomes the
  // home it slides back to. The pointers to the items and the target are replaced on each call, so
  // they belong to the level started last.
  MoveLevelController* Start(const MoveOptions& o) {
    MoveLevelController* level = Build<MoveLevelController>(MoveJson(o));
    Step();  // items take their home
    level->OnLevelStart();
    key = ItemOf(*level, 0);
    spoon = ItemOf(*level, 1);
    target = Target(*level, 0);
    return level;
  }
  LevelMoveItemController* key = nullptr;
  LevelMoveItemController* spoon = nullptr;
  LevelMovePointController* target = nullptr;
};

TEST_F(MoveLevel, StartShowsTheItemsAndTheQuestion) {
  MoveLevelController* level = Start({});
  EXPECT_TRUE(Shown(key) && Shown(spoon) && Shown(level->Base.Get()));
  EXPECT_FALSE(Shown(level->Hint.Get()) || Shown(level->Win.Get()) || Shown(level->GameOver.Get()));
  EXPECT_EQ(level->Anim->currentAnimation(), "quest");
}

// Every drag report a single-item level can get, and what it does. A drop
// that solves nothing is a failed attempt (verdict false), and so is a game
// over; a tap that leaves the item where it was picked up is not, nor is a
// drop off every target on a free-moving level, where items may lie anywhere.
TEST_F(MoveLevel, VerdictTable) {
  // The first two reports are sent during a drag and the last two when the finger lifts.
  enum Report { kOver, kAway, kReleasedOver, kReleasedAway };
  enum Verdict { kNone, kSolved, kFailed };
  struct Case {
    const char* what;
    MoveOptions options;
    bool rightItem;
    Report report;
    Verdict verdict;
    bool gameOver;
    bool slidesHome;
    bool tapped = false;  // released where it was picked up
  };
  const MoveOptions reverse{.reverse = true};
  const MoveOptions freeMove{.freeMove = true};
  const MoveOptions noGameOver{.gameOver = false};
  const MoveOptions freeNoGameOver{.freeMove = true, .gameOver = false};
  const Case cases[] = {
      {"right item comes over the target while dragged", {}, true, kOver, kSolved, false, false},
      {"right item dragged away", {}, true, kAway, kNone, false, false},
      {"right item released away", {}, true, kReleasedAway, kFailed, false, true},
      {"right item tapped where it lies", {}, true, kReleasedAway, kNone, false, true, true},
      {"right item released away, free-moving", freeMove, true, kReleasedAway, kNone, false, false},
      {"reversed: right item leaves every target", reverse, true, kAway, kSolved, false, false},
      {"reversed: right item released over the target", reverse, true, kReleasedOver, kFailed, false, true},
      {"reversed: right item tapped on the target", reverse, true, kReleasedOver, kNone, false, true, true},
      {"wrong item over the target, game over", {}, false, kOver, kFailed, true, false},
      {"wrong item over the target, no game over", noGameOver, false, kOver, kNone, false, false},
      {"wrong item released over the target, no game over", noGameOver, false, kReleasedOver, kFailed, false,
       true},
      {"wrong item released away, no game over", noGameOver, false, kReleasedAway, kFailed, false, true},
      {"wrong item tapped, no game over", noGameOver, false, kReleasedAway, kNone, false, true, true},
      {"wrong item released over the target, free-moving", freeNoGameOver, false, kReleasedOver, kFailed,
       false, false},
      {"wrong item released away, free-moving", freeNoGameOver, false, kReleasedAway, kNone, false, false},
      {"reversed: wrong item away, game over", reverse, false, kAway, kFailed, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveLevelController* level = Start(c.options);
    LevelMoveItemController* item = c.rightItem ? key : spoon;
    // The pick-up has to come before the item is moved: it marks the spot against which a release
    // is judged to be a tap or a real drop.
    item->OnSelectItem();
    if (!c.tapped) item->rectTransform()->anchoredPosition = {300, 300};
    const MoveVerdict report = c.report == kOver           ? Over(item, target)
                               : c.report == kAway         ? Away(item)
                               : c.report == kReleasedOver ? Over(item, target, true)
                                                           : ReleasedAway(item);
    // Only game overs raised by the report under test may count below.
    loses.clear();
    // An empty list means that no verdict was raised at all, which differs from a list holding
    // false, a failed attempt.
    const std::vector<bool> expected = c.verdict == kSolved   ? std::vector<bool>{true}
                                       : c.verdict == kFailed ? std::vector<bool>{false}
                                                              : std::vector<bool>{};
    EXPECT_EQ(Check(*level, report), expected);
    // The bar has no middle value here: it is full for the report that solves and empty for the
    // rest, failed or not.
    EXPECT_FLOAT_EQ(level->GetNumFillBar(report), c.verdict == kSolved ? 1.f : 0.f);
    EXPECT_EQ(Shown(level->Win.Get()), c.verdict == kSolved);
    EXPECT_EQ(level->IsShowingGameOver(), c.gameOver);
    EXPECT_EQ(loses.size(), c.gameOver ? 1u : 0u);
    EXPECT_EQ(item->IsMoving, c.slidesHome);
    engine::Scene::Active().Clear();
    // Gives the next case a fresh player and manager in the cleared scene, so a game over that
    // stopped the player here does not carry over.
    SetUp();
  }
}

TEST_F(MoveLevel, WrongItemGameOverBlocksInputThenTheItemSlidesHome) {
  MoveLevelController* level = Start({});
  spoon->rectTransform()->anchoredPosition = {-100, 500};  // 500 units from home
  EXPECT_EQ(Check(*level, Over(spoon, target)), std::vector<bool>{false});
  // The wrong item fails the attempt at once, and the game over is announced with its length, 1.5
  // s or 90 frames.
  ASSERT_EQ(loses, std::vector<float>{1.5f});
  EXPECT_FALSE(player->IsPlaying);
  EXPECT_FALSE(player->IsTouched);
  EXPECT_FALSE(Shown(spoon));
  EXPECT_FALSE(Shown(level->Base.Get()));
  EXPECT_TRUE(Shown(level->GameOver.Get()));

  // 89 frames are about 1.483 s, so the game over must still hold; the single step after it
  // reaches 1.5 s and undoes everything together.
  Step(89);  // just short of 1.5 s
  EXPECT_FALSE(player->IsPlaying);
  EXPECT_TRUE(Shown(level->GameOver.Get()));
  Step(1);
  EXPECT_TRUE(player->IsPlaying);
  EXPECT_TRUE(Shown(spoon));
  EXPECT_TRUE(Shown(level->Base.Get()));
  EXPECT_FALSE(Shown(level->GameOver.Get()));
  EXPECT_TRUE(spoon->IsMoving);
  Step(30);  // 500 units at 1000 a second
  EXPECT_FALSE(spoon->IsMoving);
  EXPECT_EQ(spoon->rectTransform()->anchoredPosition, engine::Vector2(-100, 0));
}

// A wrong attempt the level reacts to is answered by the reaction alone: one
// failed attempt, raised by the reaction, and no verdict or game over on top.
// It comes where a game over would (over the target, or off it on a reversed
// level), or on a real drop; a tap is no attempt.
TEST_F(MoveLevel, AReactionAnswersItsAttemptOnce) {
  struct Case {
    const char* what;
    bool reverse;
    bool released;
    bool overTarget;
    bool tapped;
    bool reacts;
  };
  const Case cases[] = {
      {"dragged over the target", false, false, true, false, true},
      {"dropped away from it", false, true, false, false, true},
      {"reversed: dragged off the target", true, false, false, false, true},
      {"reversed: still over the target", true, false, true, false, false},
      {"tapped", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveLevelController* level =
        Start({.reverse = c.reverse, .reactions = R"([{"item": "Spoon", "play": "end"}])"});
    int failed = 0;
    // Counts failures raised on the manager, which is where the reaction reports its own; the list
    // from Check holds just the level's verdicts.
    manager->Failed.Subscribe([&failed] { ++failed; });
    spoon->OnSelectItem();
    // Spoon's home is (-100, 0), so this is a real move, and releasing it here is a drop and not a
    // tap.
    if (!c.tapped) spoon->rectTransform()->anchoredPosition = {0, 300};
    const MoveVerdict report = c.overTarget ? Over(spoon, target, c.released)
                               : c.released ? ReleasedAway(spoon)
                                            : Away(spoon);
    const std::vector<bool> verdicts = Check(*level, report);
    EXPECT_EQ(failed, c.reacts ? 1 : 0);
    EXPECT_EQ(level->Anim->currentAnimation(), c.reacts ? "end" : "quest");
    if (c.reacts) {
      // The reaction has already raised the one failure, so a verdict here would count the same
      // attempt twice.
      EXPECT_TRUE(verdicts.empty());
      EXPECT_FALSE(level->IsShowingGameOver());
      EXPECT_TRUE(loses.empty());
      EXPECT_TRUE(spoon->IsMoving);
    }
    engine::Scene::Active().Clear();
    SetUp();
  }
}

TEST_F(MoveLevel, CheatWinDuringGameOverKeepsTheToolsStopped) {
  MoveLevelController* level = Start({});
  Check(*level, Over(spoon, target));
  // The level ends while the 1.5 s game over is still running, so two parties now decide whether
  // the tools may work.
  player->OnEndLevel();
  // 95 frames pass the 90 of the game over; its end must not set IsPlaying back to true once the
  // level has ended.
  Step(95);
  EXPECT_FALSE(player->IsPlaying);
}

// Covers both ways to win. A drag hides the item unless IsItemRemain is set, and then WinPos
// decides whether it moves. OnLevelEnd without a drag places CheatWinItem at CheatWinPos if items
// remain, hides it if they do not, and leaves the item alone when none is named.
TEST_F(MoveLevel, TheWinningItemAtTheEnd) {
  struct Case {
    const char* what;
    MoveOptions options;
    bool dragged;  // solved by a drag (else by CheatWin)
    bool keyShown;
    engine::Vector2 keyAt;
    float keyRotation;
  };
  const Case cases[] = {
      {"hidden", {}, true, false, {300, 300}, 0},
      {"remains where dropped", {.remain = true}, true, true, {300, 300}, 0},
      {"remains at WinPos, turned", {.remain = true, .winPos = "[40, 50]"}, true, true, {40, 50}, 30},
      {"CheatWin: CheatWinItem at CheatWinPos",
       {.remain = true, .cheatWinItem = "Key"},
       false,
       true,
       {7, 8},
       30},
      {"CheatWin: CheatWinItem hidden", {.cheatWinItem = "Key"}, false, false, {300, 300}, 0},
      {"CheatWin without CheatWinItem", {.remain = true}, false, true, {300, 300}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveLevelController* level = Start(c.options);
    // Away from the home, WinPos and CheatWinPos, so the position checked below tells which rule
    // placed the item.
    key->rectTransform()->anchoredPosition = {300, 300};
    if (c.dragged)
      EXPECT_EQ(Check(*level, Over(key, target)), std::vector<bool>{true});
    else
      level->OnLevelEnd();
    EXPECT_EQ(Shown(key), c.keyShown);
    EXPECT_EQ(key->rectTransform()->anchoredPosition, c.keyAt);
    EXPECT_FLOAT_EQ(key->transform()->localRotation(), c.keyRotation);
    EXPECT_FALSE(Shown(level->Base.Get()));
    EXPECT_EQ(level->Anim->currentAnimation(), "solve");
    // 40 frames are about 0.67 s, longer than the 0.5 s "solve" clip, so "end" has taken over.
    Step(40);
    EXPECT_EQ(level->Anim->currentAnimation(), "end");
    engine::Scene::Active().Clear();
    SetUp();
  }
}

TEST_F(MoveLevel, FreeMovingHintGoesOntoTheFirstItem) {
  for (const bool freeMove : {false, true}) {
    MoveLevelController* level = Start({.freeMove = freeMove});
    level->OnUseHint();
    EXPECT_TRUE(Shown(level->Hint.Get()));
    // On a normal level the hint stays at the (5, 5) given in the JSON; on a free-moving one it
    // goes to Key, the first entry of MoveItem.
    const engine::Vector3 expected = freeMove ? key->transform()->position() : engine::Vector3(5, 5, 0);
    EXPECT_EQ(level->Hint->transform()->position(), expected) << "free-moving " << freeMove;
  }
}

TEST_F(MoveLevel, AReportWithoutALiveItemIsAnErrorAndNothingElse) {
  MoveLevelController* level = Start({});
  // The report claims a release on the target but its item is null, so there is nothing to judge:
  // one error, and no verdict, not even a failed one.
  EXPECT_TRUE(Check(*level, MoveVerdict{.onTarget = true, .released = true}).empty());
  EXPECT_EQ(engine::Log::CapturedErrors("has no live item"), 1);
  EXPECT_FLOAT_EQ(level->GetNumFillBar(MoveVerdict{.onTarget = true}), 0.f);
}

}  // namespace
