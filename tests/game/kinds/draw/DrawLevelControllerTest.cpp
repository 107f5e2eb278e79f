/*
 * Builds draw levels from small prefab texts and checks how a stroke's length and path decide the
 * win, the fill bar and what is shown. Levels without an animation switch their pictures; levels
 * with one leave them alone and play "quest", then "solve", then "end". The last part bends the
 * "solve" clip along the player's stroke. Verdicts and bar values are collected by the shared
 * fixture, and logged errors stand for faults in the level data.
 */
#include <cmath>
#include <limits>

#include "engine/anim/CharacterAnimation.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/draw/DrawVerdict.h"
#include "tests/game/levels/LevelFixture.h"

namespace {

// There is no Anim here, so the level works by switching pictures. A minLength of 2 puts the lower
// bound at 0.85 x 2 = 1.7.
constexpr const char* kPictures = R"({"version": 1, "name": "Draw",
  "components": [{"type": "DrawLevelController", "levelComment": "?", "minLength": 2,
                  "maxLength": 6, "Hint": "#Hint", "Win": "#Win", "Base": "#Base"}],
  "children": [{"name": "Hint"}, {"name": "Win"}, {"name": "Base"}]})";

// The pictures are set beside the animation so that a test can show they stay as they were.
// "solve" lasts 0.5 s, which the timing of the advances relies on.
constexpr const char* kAnimated = R"({"version": 1, "name": "Draw",
  "components": [{"type": "DrawLevelController", "levelComment": "?",
                  "Anim": "#Character", "Hint": "#Hint", "Win": "#Win", "Base": "#Base"}],
  "children": [{"name": "Hint"}, {"name": "Win"}, {"name": "Base"},
    {"name": "Character", "components": [{"type": "CharacterAnimation", "animations": [
      {"name": "quest", "duration": 1}, {"name": "solve", "duration": 0.5}, {"name": "end", "duration": 1}]}]}]})";

// "solve" moves the bee from its rest at (1, 1) 4 units right in 1 s.
constexpr const char* kFollowing = R"({"version": 1, "name": "Draw",
  "components": [{"type": "DrawLevelController", "levelComment": "?",
                  "Anim": "#Character", "Hint": "#Hint", "followStroke": "Bee"}],
  "children": [{"name": "Hint"},
    {"name": "Character", "components": [{"type": "CharacterAnimation", "animations": [
      {"name": "quest", "duration": 1}, {"name": "end", "duration": 1},
      {"name": "solve", "duration": 1, "tracks": [
        {"target": "Bee", "property": "position", "keys": [[0, 0, 0], [1, 4, 0]], "ease": 0}]}]}],
     "children": [{"name": "Bee", "transform": {"position": [1, 1]}}]}]})";

using DrawLevel = LevelFixture;

// The next representable float on the far side of a bound must already be rejected, so computing
// the bound in double or with a tolerance could break these cases.
TEST_F(DrawLevel, LengthBoundsAreInclusiveInSinglePrecision) {
  struct Case {
    float minLength, maxLength, length;
    bool accepted;
    bool onPath = true;
  };
  // Comparisons with NaN are false, so a check written as "reject if too short or too long" would
  // let it through; the range has to be tested for acceptance.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {2, 6, 0.85f * 2, true},                        // exactly 0.85 x minLength
      {2, 6, std::nextafter(0.85f * 2, 0.f), false},  // just below it
      {2, 6, 6, true},                                // exactly maxLength
      {2, 6, std::nextafter(6.f, 7.f), false},        // just above it
      {0.5f, 15, 0.42f, false},                       // the defaults: 0.425 .. 15
      {0.5f, 15, 0.43f, true},
      {0.5f, 15, 0, false},  // a tap without movement
      {0.5f, 15, nan, false},
      {2, 6, 3, false, false},  // long enough, but it left the path
  };
  for (const Case& c : cases) {
    // Builds a new level for each case, because an accepted stroke leaves Win switched on and
    // would spoil the next check of it.
    DrawLevelController* level = Build<DrawLevelController>(kPictures);
    level->minLength = c.minLength;
    level->maxLength = c.maxLength;
    level->OnLevelStart();
    // The list outlives the case, so it is emptied to make bars[0] the value from this check.
    bars.clear();
    const std::vector<bool> verdicts = Check(*level, DrawVerdict{.length = c.length, .onPath = c.onPath});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0], c.accepted) << "length " << c.length << (c.onPath ? "" : " off the path") << " in "
                                       << c.minLength << ".." << c.maxLength;
    ASSERT_EQ(bars.size(), 1u);
    // Accepted: the bar shows the full stroke; rejected: it drops to 0, not the stroke's fraction.
    EXPECT_FLOAT_EQ(bars[0].first, c.accepted ? 1.f : 0.f);
    EXPECT_FALSE(bars[0].second);
    EXPECT_EQ(level->Win->activeSelf(), c.accepted);
  }
}

TEST_F(DrawLevel, BarRisesToFullAtTheLowerBoundAndStaysThere) {
  DrawLevelController* level = Build<DrawLevelController>(kPictures);
  // The bar is the length divided by 0.85 x minLength, so 0.85 / 1.7 gives 0.5. The result is held
  // between 0 and 1, as the lengths 20 and -1 show.
  EXPECT_FLOAT_EQ(level->GetNumFillBar(DrawVerdict{.length = 0.85f}), 0.5f);
  EXPECT_FLOAT_EQ(level->GetNumFillBar(DrawVerdict{.length = 20.f}),
                  1.f);  // beyond maxLength still shows 100%
  EXPECT_FLOAT_EQ(level->GetNumFillBar(DrawVerdict{.length = -1.f}), 0.f);
}

TEST_F(DrawLevel, MinLengthAtOrBelowZeroShowsAnEmptyBarWithOneError) {
  DrawLevelController* level = Build<DrawLevelController>(kPictures);
  // A lower bound of 0 leaves nothing to divide by, so the bar stays at 0. Starting the level and
  // asking twice still adds up to one error, which keeps a bar that is updated during a stroke
  // from flooding the log.
  level->minLength = 0;
  level->OnLevelStart();
  EXPECT_FLOAT_EQ(level->GetNumFillBar(DrawVerdict{.length = 1.f}), 0.f);
  EXPECT_FLOAT_EQ(level->GetNumFillBar(DrawVerdict{.length = 3.f}), 0.f);
  EXPECT_EQ(engine::Log::CapturedErrors("minLength"), 1);
}

TEST_F(DrawLevel, PicturesSwitchWhenThereIsNoAnimation) {
  DrawLevelController* level = Build<DrawLevelController>(kPictures);
  level->OnLevelStart();
  EXPECT_FALSE(level->Hint->activeSelf());
  EXPECT_FALSE(level->Win->activeSelf());
  EXPECT_TRUE(level->Base->activeSelf());
  level->OnUseHint();
  EXPECT_TRUE(level->Hint->activeSelf());
  level->OnLevelEnd();
  EXPECT_FALSE(level->Hint->activeSelf());
  EXPECT_TRUE(level->Win->activeSelf());
  EXPECT_FALSE(level->Base->activeSelf());
}

TEST_F(DrawLevel, AnimationLeavesPicturesAloneAndEndFollowsSolve) {
  DrawLevelController* level = Build<DrawLevelController>(kAnimated);
  engine::CharacterAnimation* anim = level->Anim.Get();
  ASSERT_NE(anim, nullptr);
  level->OnLevelStart();
  EXPECT_EQ(anim->currentAnimation(), "quest");
  EXPECT_TRUE(anim->isLooping());
  level->OnLevelEnd();
  // Base stays on beside Win, where the level without an animation would have switched it off.
  EXPECT_TRUE(level->Win->activeSelf());
  EXPECT_TRUE(level->Base->activeSelf());
  EXPECT_EQ(anim->currentAnimation(), "solve");
  EXPECT_FALSE(anim->isLooping());
  // 0.4 s is still inside the 0.5 s of "solve"; the next 0.2 s make 0.6 and carry it over into the
  // looping "end".
  anim->Advance(0.4f);
  EXPECT_EQ(anim->currentAnimation(), "solve");
  anim->Advance(0.2f);
  EXPECT_EQ(anim->currentAnimation(), "end");
  EXPECT_TRUE(anim->isLooping());
}

// The bee flies the drawn detour (up, across, down) at an even speed and
// still ends where the clip ends; without its target the clip stays as stored.
TEST_F(DrawLevel, SolveFollowsTheDrawnStrokeToTheClipsEnd) {
  DrawLevelController* level = Build<DrawLevelController>(kFollowing);
  engine::AnimationClip* solve = level->Anim->FindClip("solve");
  ASSERT_NE(solve, nullptr);
  // A reference into the clip, so the samples below see the keys that FollowStroke writes in
  // place.
  const engine::AnimationTrack& track = solve->tracks[0];
  EXPECT_FALSE(level->FollowStroke({{1, 1}})) << "one point is no stroke";
  ASSERT_TRUE(level->FollowStroke({{1.1f, 1}, {1, 3}, {5, 3}, {5, 1.2f}}));
  struct Case {
    float t, dx, dy;
  };
  // The track holds offsets from the bee's rest at (1, 1). The stroke is about 2 up, 4 across and
  // 2 down, 8 units in 1 s. At 0.25 s the bee has flown 2 units and is at (0, 2); at 0.5 s it has
  // flown 4 and is at (2, 2). At 1 s it is at the clip's own end (4, 0), although the stroke
  // stopped at (5, 1.2). The tolerance of 0.1 covers the slightly crooked ends.
  for (const Case c : {Case{0, 0, 0}, Case{0.25f, 0, 2}, Case{0.5f, 2, 2}, Case{1, 4, 0}}) {
    EXPECT_NEAR(engine::SampleTrack(track, c.t, 0), c.dx, 0.1f) << "t " << c.t;
    EXPECT_NEAR(engine::SampleTrack(track, c.t, 1), c.dy, 0.1f) << "t " << c.t;
  }
  EXPECT_EQ(engine::Log::CapturedErrors("DrawLevelController"), 0);

  // A copy, taken after the first stroke has reshaped the track. The failed call has to leave
  // these keys untouched, not bring back the ones from the prefab.
  const auto stored = track.keys;
  level->followStroke = "Wasp";
  EXPECT_FALSE(level->FollowStroke({{1, 1}, {5, 1}}));
  EXPECT_EQ(track.keys, stored);
  EXPECT_EQ(engine::Log::CapturedErrors("\"Wasp\""), 1);
}

// None of the references is set, and both the start and the end of the level must still run
// through. The count is a minimum because either call may report the same picture.
TEST_F(DrawLevel, MissingRequiredPictureIsLoggedNotFatal) {
  DrawLevelController* level = Build<DrawLevelController>(
      R"({"version": 1, "name": "Draw", "components": [{"type": "DrawLevelController"}]})");
  level->OnLevelStart();
  level->OnLevelEnd();
  EXPECT_GE(engine::Log::CapturedErrors("Hint is not set"), 1);
  EXPECT_GE(engine::Log::CapturedErrors("Base is not set"), 1);
}

}  // namespace
