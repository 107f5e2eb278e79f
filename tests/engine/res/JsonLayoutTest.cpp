#include "engine/res/JsonLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonLayout, OneEntryALineAndNumberRowsOnOne) {
  const auto j = nlohmann::ordered_json::parse(
      R"({"version": 1, "name": "A", "points": [[0, 1.5], [2, 3]], "empty": [], "children": [{"name": "B"}]})");
  EXPECT_EQ(engine::WriteJsonLayout(j, 2), R"({
  "version": 1,
  "name": "A",
  "points": [
    [0, 1.5],
    [2, 3]
  ],
  "empty": [],
  "children": [
    {
      "name": "B"
    }
  ]
}
)");
  // Keys keep the order given; another indent is honoured.
  EXPECT_EQ(engine::WriteJsonLayout(nlohmann::ordered_json::parse(R"({"z": 1, "a": [1, 2]})"), 4),
            "{\n    \"z\": 1,\n    \"a\": [1, 2]\n}\n");
}

}  // namespace
