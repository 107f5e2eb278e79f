// The play record's stored level lists and the finale's time text.
#include <gtest/gtest.h>

#include "game/core/PlayRecord.h"
#include "game/screens/FinaleController.h"

namespace {

TEST(PlayRecord, LevelListsReadWhatTheyCanAndWriteRanges) {
  struct Case {
    const char* stored;
    std::set<int> levels;
    const char* written;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"1-3,5", {1, 2, 3, 5}, "1-3,5"},
      {"5,1,2,3", {1, 2, 3, 5}, "1-3,5"},
      {"7,7,6-8", {6, 7, 8}, "6-8"},
      // Not levels: words, a backwards range, 0, a negative, past the last
      // possible level, a stray dash or comma.
      {"x,3-1,0,-2,9-,10001,12,,", {12}, "12"},
      {"1-10001", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayRecord::ParseLevels(c.stored), c.levels) << c.stored;
    EXPECT_EQ(PlayRecord::FormatLevels(PlayRecord::ParseLevels(c.stored)), c.written) << c.stored;
  }
}

TEST(PlayRecord, TimePlayedReadsInSecondsMinutesOrHours) {
  struct Case {
    int seconds;
    const char* shown;
  };
  const Case cases[] = {
      {-5, "0 s"},      {0, "0 s"},           {59, "59 s"},         {60, "1 min"},
      {3599, "59 min"}, {3600, "1 h 00 min"}, {3725, "1 h 02 min"}, {360000, "100 h 00 min"}};
  for (const Case& c : cases) EXPECT_EQ(FinaleController::DurationText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
