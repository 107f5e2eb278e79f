#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/res/JsonLayout.h"
#include "engine/res/Resources.h"

namespace {

TEST(JsonLayout, ShortValuesStayOnOneLineLongOnesOpenUp) {
  const auto j = nlohmann::ordered_json::parse(
      R"({"version": 1, "name": "A", "rect": {"anchorMin": [0, 0]}, "empty": [], "children": [{"name": "B"}]})");
  // Short entries share a line up to the width; closing brackets follow the
  // last entry.
  EXPECT_EQ(engine::WriteJsonLayout(j, {.indent = 2, .width = 40}), R"({
  "version": 1, "name": "A",
  "rect": {"anchorMin": [0, 0]},
  "empty": [],
  "children": [{"name": "B"}]}
)");
  // The width counts the key before a value and the comma after it.
  EXPECT_EQ(engine::WriteJsonLayout(nlohmann::ordered_json::parse(R"({"z": 1, "points": [[1, 2], [3, 4]]})"),
                                    {.indent = 4, .width = 20}),
            "{\n    \"z\": 1,\n    \"points\": [\n        [1, 2],\n        [3, 4]]}\n");
}

TEST(JsonLayout, LongEntriesAndObjectsInListsKeepTheirOwnLines) {
  const auto j = nlohmann::ordered_json::parse(R"({"name": "Owl", "at": [-170, 75],
      "idea": "a long line that is too long to share", "route": [[1, 2], [3, 4], [5, 6], [7, 8]],
      "children": [{"name": "Eye", "size": [10, 10]}, {"name": "Beak"}]})");
  // Points in a list share lines; objects in a list and entries longer than
  // `pack` do not.
  EXPECT_EQ(engine::WriteJsonLayout(j, {.indent = 2, .width = 40, .pack = 20}), R"({
  "name": "Owl", "at": [-170, 75],
  "idea": "a long line that is too long to share",
  "route": [
    [1, 2], [3, 4], [5, 6], [7, 8]],
  "children": [
    {"name": "Eye", "size": [10, 10]},
    {"name": "Beak"}]}
)");
}

// Level and template files are kept in this layout (scripts/format lays them
// out with its own copy of the writer; this holds the two to the same rules).
TEST(JsonLayout, LevelAndTemplateFilesAreLaidOut) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const char* folder : {"Resources/Levels", "Resources/Templates"}) {
    const fs::path dir = fs::path(engine::Resources::AssetsRoot()) / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(engine::WriteJsonLayout(nlohmann::ordered_json::parse(text.str())), text.str())
          << entry.path().filename() << " is not laid out; run scripts/format";
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
