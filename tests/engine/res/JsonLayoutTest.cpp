#include "engine/res/JsonLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/res/Resources.h"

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

TEST(JsonLayout, ShippedLevelFilesAreInTheLayout) {
  int files = 0;
  for (const char* folder : {"Resources/Levels", "Resources/Templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::AssetPath(folder))) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(engine::WriteJsonLayout(nlohmann::ordered_json::parse(text.str())), text.str()) << entry.path();
      ++files;
    }
  }
  EXPECT_GT(files, 2);
}

}  // namespace
