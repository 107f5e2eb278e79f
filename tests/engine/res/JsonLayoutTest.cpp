/*
 * Checks that the JSON writer keeps a value on one line while it fits the width and otherwise
 * opens it up: [[1, 2], [3, 4]] has 16 characters, but with its key it passes a width of 20.
 */
#include <gtest/gtest.h>

#include "engine/res/JsonLayout.h"

namespace {

TEST(JsonLayout, ShortValuesStayOnOneLineLongOnesOpenUp) {
  const auto j = nlohmann::ordered_json::parse(
      R"({"version": 1, "name": "A", "rect": {"anchorMin": [0, 0]}, "empty": [], "children": [{"name": "B"}]})");
  EXPECT_EQ(engine::WriteJsonLayout(j, {.indent = 2, .width = 40}), R"({
  "version": 1,
  "name": "A",
  "rect": {"anchorMin": [0, 0]},
  "empty": [],
  "children": [{"name": "B"}]
}
)");
  // The width counts the key before a value; keys keep their order.
  EXPECT_EQ(engine::WriteJsonLayout(nlohmann::ordered_json::parse(R"({"z": 1, "points": [[1, 2], [3, 4]]})"),
                                    {.indent = 4, .width = 20}),
            "{\n    \"z\": 1,\n    \"points\": [\n        [1, 2],\n        [3, 4]\n    ]\n}\n");
}

}  // namespace
