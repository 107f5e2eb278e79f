/*
 * Drives a ScanLevelController by reporting finds straight to CheckWin, with no lens being moved,
 * and checks the verdicts, the character's clips and where the items and the lens end up. ScanJson
 * builds the level from ScanOptions, Start starts it, and Report passes on a running count and an
 * object id. A plain level answers as soon as the count reaches numItem. With IsFindItem a listed
 * find first flies to a box and the verdict follows in a later frame, so those tests must call
 * Step before they look for it.
 */
#include "engine/anim/CharacterAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "tests/game/kinds/move/MoveLevelFixture.h"

namespace {

struct ScanOptions {
  bool findItem = false;
  int numItem = 5;
  bool hideBase = false;
  bool turnOff = false;
  std::string winPos = "[0, 0]";
  int boxes = 3;
  bool endClip = true;
};

// Items at (-3, 0), (0, 2) and (4, 0) world units under "Items"; the tray's
// boxes at (-1, -4), (0, -4), (1, -4).
std::string ScanJson(const ScanOptions& o) {
  // boxes follows Decoy in the children list, so each entry starts with a comma, while boxRefs
  // needs one only from the second on. Decoy makes Box0 the tray's second child, so a box's number
  // is not its child index.
  std::string boxes, boxRefs;
  for (int i = 0; i < o.boxes; ++i) {
    boxes += R"(, {"name": "Box)" + std::to_string(i) + R"(", "rect": {"anchoredPosition": [)" +
             std::to_string(i - 1) + ", -4]}}";
    boxRefs += std::string(i ? ", " : "") + "\"#Tray/Box" + std::to_string(i) + "\"";
  }
  std::string anim = AnimJson();
  if (!o.endClip) {
    const std::string end = R"(, {"name": "end", "duration": 1, "tracks": []})";
    // The text must match AnimJson to the letter. If it does not, find returns npos and erase
    // throws std::out_of_range, so the test fails instead of running with the clip still there.
    anim.erase(anim.find(end), end.size());
  }
  return R"({"version": 1, "name": "Scan",
  "components": [{"type": "ScanLevelController", "levelComment": "?",
    "numItem": )" +
         std::to_string(o.numItem) + R"(, "IsFindItem": )" + (o.findItem ? "true" : "false") +
         R"(, "IsNormalScanTurnOff": )" + (o.turnOff ? "true" : "false") + R"(, "WinPos": )" + o.winPos +
         R"(, "Hint": "#Hint", "Anim": "#Character", "Win": "#Win", "Base": "#Base", "ScanTool": "#Lens",)" +
         (o.hideBase ? R"( "HideBase": "#HideBase",)" : "") + R"(
    "FindItem": ["#Items/Ring", "#Items/Coin", "#Items/Shell"], "ItemBox": [)" +
         boxRefs + R"(]}],
  "children": [{"name": "Hint"}, {"name": "Win"}, {"name": "Base"}, {"name": "HideBase"},
    {"name": "Lens", "rect": {"anchoredPosition": [1, 1]}}, )" +
         anim + R"(,
    {"name": "Items", "children": [
      {"name": "Ring", "layer": 6, "transform": {"position": [-3, 0], "rotation": 40, "scale": [0.5, 0.5]},
       "components": [{"type": "CircleCollider2D", "radius": 0.3}]},
      {"name": "Coin", "layer": 6, "transform": {"position": [0, 2]}, "components": [{"type": "CircleCollider2D"}]},
      {"name": "Shell", "layer": 6, "transform": {"position": [4, 0]}, "components": [{"type": "CircleCollider2D"}]}]},
    {"name": "Tray", "rect": {}, "children": [{"name": "Decoy"})" +
         boxes + "]}]}";
}

class ScanLevel : public MoveLevelFixture {
 protected:
  ScanLevelController* Start(const ScanOptions& o) {
    ScanLevelController* level = Build<ScanLevelController>(ScanJson(o));
    level->OnLevelStart();
    return level;
  }
  static int IdOf(engine::Transform* t) { return t->gameObject()->GetInstanceID(); }
  // Verdicts collected across frames (the find-items verdict comes later).
  std::vector<bool> verdicts;
  // The callback captures this, not a local, because it can run after Report has returned; the
  // local vector that LevelFixture::Check uses would be gone by then.
  void Report(ScanLevelController& level, int32_t count, int32_t id) {
    level.CheckWin(ScanVerdict{.found = count, .objectId = id},
                   [this](bool solved) { verdicts.push_back(solved); });
  }
};

// A find below the count is progress, not a failed attempt: no verdict comes.
TEST_F(ScanLevel, PlainScanIsSolvedWhenTheCountReachesNumItem) {
  for (const int numItem : {1, 5}) {
    SCOPED_TRACE(numItem);
    ScanLevelController* level = Start({.numItem = numItem});
    // The fixture lives on between the rounds, so the verdict of the first would still be in the
    // list.
    verdicts.clear();
    for (int32_t count = 1; count <= numItem; ++count) Report(*level, count, 0);
    EXPECT_EQ(verdicts, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(level->GetNumFillBar(ScanVerdict{.found = numItem * 2}), 2.f);  // not clamped
    EXPECT_TRUE(Shown(level->Win.Get()));
    EXPECT_FALSE(Shown(level->Base.Get()));
  }
}

TEST_F(ScanLevel, WhereThePlainLensEndsUp) {
  // The lens starts at (1, 1). A WinPos of (0, 0), the default, means that it is not moved rather
  // than sent to the origin, and a lens that gets hidden keeps its place even when WinPos is set.
  struct Case {
    const char* what;
    ScanOptions options;
    bool lensShown;
    engine::Vector2 lensAt;
  };
  const Case cases[] = {
      {"left where the player left it", {}, true, {1, 1}},
      {"moved to WinPos", {.winPos = "[3, -2]"}, true, {3, -2}},
      {"hidden", {.turnOff = true, .winPos = "[3, -2]"}, false, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanLevelController* level = Start(c.options);
    EXPECT_TRUE(Shown(level->ScanTool.Get()));
    level->OnLevelEnd();
    EXPECT_EQ(Shown(level->ScanTool.Get()), c.lensShown);
    EXPECT_EQ(level->ScanTool->anchoredPosition, c.lensAt);
  }
}

TEST_F(ScanLevel, HideBaseHoldsTheCharacterBackUntilTheEnd) {
  for (const bool hideBase : {false, true}) {
    ScanLevelController* level = Start({.hideBase = hideBase});
    // Nothing plays yet when HideBase is set, hence the empty name. Without it the quest clip runs
    // and Win is shown from the start, so a visible Win does not by itself mean solved.
    EXPECT_EQ(level->Anim->currentAnimation(), hideBase ? "" : "quest") << "HideBase " << hideBase;
    EXPECT_EQ(Shown(level->Win.Get()), !hideBase);
    level->OnLevelEnd();
    EXPECT_EQ(level->Anim->currentAnimation(), "solve");
    EXPECT_FALSE(Shown(level->HideBase.Get()));
  }
}

// Without an "end" clip the solved character keeps looping "solve"; with
// one, "solve" plays once (a reveal that stays) and "end" loops after it.
TEST_F(ScanLevel, SolvePlaysOnceIntoEndWhenTheLevelHasOne) {
  for (const bool endClip : {false, true}) {
    SCOPED_TRACE(endClip ? "with end" : "without end");
    ScanLevelController* level = Start({.endClip = endClip});
    level->OnLevelEnd();
    EXPECT_EQ(level->Anim->currentAnimation(), "solve");
    EXPECT_EQ(level->Anim->isLooping(), !endClip);
    Step(40);  // past the 0.5 s solve
    EXPECT_EQ(level->Anim->currentAnimation(), endClip ? "end" : "solve");
    EXPECT_TRUE(level->Anim->isLooping());
  }
}

TEST_F(ScanLevel, AFoundItemFliesToItsBoxAndTheVerdictWaitsForTheLanding) {
  ScanLevelController* level = Start({.findItem = true, .numItem = 3});
  engine::Transform* ring = level->FindItem[0].Get();
  engine::Transform* shell = level->FindItem[2].Get();
  // The first report fills the first box: Ring flies from (-3, 0) to (-1, -4),
  // 4.47 units, 0.447 s, about 27 frames.
  Report(*level, 1, IdOf(ring));
  // Switched off at the report, not at the landing, so the lens cannot find Ring a second time
  // while it flies.
  EXPECT_FALSE(ring->gameObject()->GetComponent<engine::CircleCollider2D>()->enabled());
  // The parent changes before the flight, so it tells which box was taken but not that the item
  // has arrived.
  EXPECT_EQ(ring->parent(), level->ItemBox[0].Get());
  Step(26);
  EXPECT_EQ(ring->parent(), level->ItemBox[0].Get());
  Step(2);
  EXPECT_TRUE(verdicts.empty());  // one of three: no verdict yet
  EXPECT_EQ(ring->position(), engine::Vector3(-1, -4, 0));
  // Ring starts at scale 0.5 and turned by 40 degrees; by the landing it is full size and upright.
  EXPECT_EQ(ring->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_NEAR(ring->localRotation(), 0, 1e-3);

  // A report on something not listed still counts.
  Report(*level, 2, IdOf(level->ScanTool.Get()));
  Step();
  EXPECT_TRUE(verdicts.empty());
  // The third report takes the third box and solves once Shell has landed (5 units, 0.5 s).
  Report(*level, 3, IdOf(shell));
  EXPECT_EQ(level->pendingFlights(), 1);
  Step(29);
  EXPECT_TRUE(verdicts.empty());
  Step(2);
  EXPECT_EQ(verdicts, std::vector<bool>{true});
  EXPECT_EQ(shell->parent(), level->ItemBox[2].Get());
  EXPECT_FALSE(Shown(level->ScanTool.Get()));
  // Coin, never found, stays in the picture: the box it would take is not its own.
  EXPECT_EQ(level->FindItem[1]->parent()->gameObject()->name, "Items");
}

// "Find any 2 of these 3": the spare item stays where it is, and a win the
// developer panel declares fills the boxes still empty, in order, with no
// item put into a box already filled.
TEST_F(ScanLevel, SpareItemsStayOutOfTheBoxes) {
  ScanLevelController* level = Start({.findItem = true, .numItem = 2});
  engine::Transform* ring = level->FindItem[0].Get();
  engine::Transform* coin = level->FindItem[1].Get();
  engine::Transform* shell = level->FindItem[2].Get();
  // Boxes go by the order of finding, not by the item's index: Shell, item 2, is found first and
  // takes box 0.
  Report(*level, 1, IdOf(shell));
  Report(*level, 2, IdOf(ring));
  // Both flights start before any frame runs; the longer, Shell from (4, 0) to (-1, -4), is 6.4
  // units or 0.64 s, about 38 frames, so 60 are enough.
  Step(60);
  EXPECT_EQ(verdicts, std::vector<bool>{true});
  EXPECT_EQ(shell->parent(), level->ItemBox[0].Get());
  EXPECT_EQ(ring->parent(), level->ItemBox[1].Get());
  EXPECT_EQ(coin->parent()->gameObject()->name, "Items");
  EXPECT_EQ(coin->position(), engine::Vector3(0, 2, 0));

  ScanLevelController* cheated = Start({.findItem = true, .numItem = 2, .boxes = 2});
  Report(*cheated, 1, IdOf(cheated->FindItem[1].Get()));
  Step(60);
  // Coin has box 0, so Ring, the first item not yet found, gets box 1. No box is left for Shell,
  // which must be passed over without an error.
  cheated->OnLevelEnd();
  EXPECT_EQ(cheated->FindItem[1]->parent(), cheated->ItemBox[0].Get());
  EXPECT_EQ(cheated->FindItem[0]->parent(), cheated->ItemBox[1].Get());
  EXPECT_EQ(cheated->FindItem[2]->parent()->gameObject()->name, "Items");
  EXPECT_EQ(engine::Log::CapturedErrors("ItemBox"), 0);
}

TEST_F(ScanLevel, AnItemAlreadyAtItsBoxLandsAtOnce) {
  ScanLevelController* level = Start({.findItem = true, .numItem = 3});
  engine::Transform* coin = level->FindItem[1].Get();
  coin->SetPosition(level->ItemBox[0]->position());
  Report(*level, 1, IdOf(coin));
  // No distance means no flying time, yet the flight still counts as pending until the next frame
  // completes it.
  EXPECT_EQ(level->pendingFlights(), 1);
  Step();
  EXPECT_EQ(level->pendingFlights(), 0);
}

TEST_F(ScanLevel, AReportBeyondTheLastBoxIsAnErrorAndTheItemStays) {
  ScanLevelController* level = Start({.findItem = true, .numItem = 3, .boxes = 1});
  engine::Transform* coin = level->FindItem[1].Get();
  // The box index is the count less one: 2 asks for ItemBox[1], and this level has only
  // ItemBox[0].
  Report(*level, 2, IdOf(coin));
  EXPECT_EQ(engine::Log::CapturedErrors("no ItemBox[1]"), 1);
  Step();
  EXPECT_TRUE(verdicts.empty());
  EXPECT_EQ(coin->position(), engine::Vector3(0, 2, 0));
  EXPECT_EQ(coin->parent()->gameObject()->name, "Items");
  // Found all the same: the lens does not keep reporting it.
  EXPECT_FALSE(coin->gameObject()->GetComponent<engine::CircleCollider2D>()->enabled());
}

TEST_F(ScanLevel, CheatWinBeforeAnyFindPutsEveryItemInItsOwnBoxUpright) {
  ScanLevelController* level = Start({.findItem = true, .numItem = 3});
  level->OnLevelEnd();
  for (size_t k = 0; k < 3; ++k) {
    engine::Transform* item = level->FindItem[k].Get();
    EXPECT_EQ(item->parent(), level->ItemBox[k].Get());
    // No Step has run: the end puts the items in place without a flight, item k in box k, as no
    // find has set another order.
    EXPECT_EQ(item->position(), level->ItemBox[k]->position());
    EXPECT_EQ(item->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(item->localRotation(), 0);
  }
  EXPECT_FALSE(Shown(level->ScanTool.Get()));
}

}  // namespace
