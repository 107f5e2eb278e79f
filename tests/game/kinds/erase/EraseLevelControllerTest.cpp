/*
 * Checks an erase level built from a small JSON text, in which the passing points are circle
 * colliders and an EraseVerdict reports how many of them were crossed. The tests switch colliders
 * off by hand in place of a stroke, then pass a count to the fixture's Check or straight to
 * GetNumFillBar. What comes back is read from the verdict list, the recorded bar reports, the
 * colliders and the active state of the pictures.
 */
#include "engine/physics/CircleCollider2D.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/erase/EraseVerdict.h"
#include "tests/game/levels/LevelFixture.h"

namespace {

// Point refers to objects P0, P1 and so on, appended after the fixed children; with points at 0
// the list is empty. The HideBase object exists either way, and hideBase only decides whether the
// controller refers to it.
std::string EraseJson(bool hideBase, int points = 3) {
  std::string refs, objects;
  for (int i = 0; i < points; ++i) {
    refs += std::string(i ? ", " : "") + "\"#P" + std::to_string(i) + "\"";
    objects += R"(, {"name": "P)" + std::to_string(i) +
               R"(", "layer": 6, "components": [{"type": "CircleCollider2D"}]})";
  }
  return R"({"version": 1, "name": "Erase",
  "components": [{"type": "EraseLevelController", "levelComment": "?", "Point": [)" +
         refs + R"(], "Hint": "#Hint", "Win": "#Win", "Base": "#Base")" +
         (hideBase ? R"(, "HideBase": "#HideBase")" : "") + R"(}],
  "children": [{"name": "Hint"}, {"name": "Win"}, {"name": "Base"}, {"name": "HideBase"})" +
         objects + "]}";
}

using EraseLevel = LevelFixture;

TEST_F(EraseLevel, FailedStrokeEnablesEveryPointAgainAndEmptiesTheBar) {
  EraseLevelController* level = Build<EraseLevelController>(EraseJson(true));
  level->OnLevelStart();
  level->Point[0]->SetEnabled(false);
  level->Point[2]->SetEnabled(false);
  // All but one crossed; or all crossed but the stroke left the area (sent as 0).
  for (const int32_t count : {2, 0}) {
    // Cleared on each pass, so the size check below counts this attempt's report alone.
    bars.clear();
    EXPECT_EQ(Check(*level, EraseVerdict{.passed = count}), std::vector<bool>{false});
    for (const auto& point : level->Point) EXPECT_TRUE(point->enabled());
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].first, 0);
    EXPECT_FALSE(bars[0].second);
  }
  EXPECT_TRUE(level->Base->activeSelf());
}

TEST_F(EraseLevel, EveryPointCrossedSolvesAndKeepsThemOff) {
  EraseLevelController* level = Build<EraseLevelController>(EraseJson(true));
  level->OnLevelStart();
  for (const auto& point : level->Point) point->SetEnabled(false);
  EXPECT_EQ(Check(*level, EraseVerdict{.passed = 3}), std::vector<bool>{true});
  for (const auto& point : level->Point) EXPECT_FALSE(point->enabled());
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].first, 1);
  EXPECT_TRUE(bars[0].second);
  EXPECT_FALSE(level->Base->activeSelf());
  EXPECT_TRUE(level->Win->activeSelf());
}

TEST_F(EraseLevel, HideBaseDecidesWhenTheSolvedPictureShows) {
  struct Case {
    bool hideBase;
    bool winAtStart;
  };
  // With HideBase set, Win stays inactive until OnLevelEnd; without it, Win is active from the
  // start.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    EraseLevelController* level = Build<EraseLevelController>(EraseJson(c.hideBase));
    level->OnLevelStart();
    EXPECT_EQ(level->Win->activeSelf(), c.winAtStart) << "HideBase " << c.hideBase;
    EXPECT_FALSE(level->Hint->activeSelf());
    level->OnLevelEnd();
    EXPECT_TRUE(level->Win->activeSelf());
    if (c.hideBase) {
      EXPECT_FALSE(level->HideBase->activeSelf());
    }
  }
}

TEST_F(EraseLevel, BarIsTheShareOfPointsUnclamped) {
  EraseLevelController* level = Build<EraseLevelController>(EraseJson(false, 4));
  EXPECT_FLOAT_EQ(level->GetNumFillBar(EraseVerdict{.passed = 1}), 0.25f);
  // With four points, 1 crossed gives 1 / 4 = 0.25 and 6 give 6 / 4 = 1.5, which is not cut down
  // to 1.
  EXPECT_FLOAT_EQ(level->GetNumFillBar(EraseVerdict{.passed = 6}), 1.5f);
}

TEST_F(EraseLevel, NoPassPointsShowsAnEmptyBarWithOneError) {
  EraseLevelController* level = Build<EraseLevelController>(EraseJson(false, 0));
  level->OnLevelStart();
  EXPECT_FLOAT_EQ(level->GetNumFillBar(EraseVerdict{.passed = 0}), 0.f);
  // A count above zero with no points to divide by must still give 0, and the error appears once
  // although the bar is asked for twice.
  EXPECT_FLOAT_EQ(level->GetNumFillBar(EraseVerdict{.passed = 1}), 0.f);
  EXPECT_EQ(engine::Log::CapturedErrors("Point is empty"), 1);
}

}  // namespace
