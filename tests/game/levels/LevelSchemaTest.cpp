// The committed level schema is the one the game makes, and it admits the
// keys the shipped level files use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/res/Resources.h"
#include "game/levels/format/LevelSchema.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LevelSchema, TheCommittedCopyMatchesTheGame) {
  const fs::path committed = fs::path(TR_SOURCE_DIR) / "docs" / "level.schema.json";
  ASSERT_TRUE(fs::exists(committed)) << committed;
  EXPECT_TRUE(ReadFile(committed) == LevelSchemaText())
      << "docs/level.schema.json is out of date: touchriddles --print-schema > docs/level.schema.json";
}

// Every key of every shipped level block is one the schema lists for its
// kind (the controller's fields, the kind's own, the common ones).
TEST(LevelSchema, AdmitsTheKeysOfTheShippedLevels) {
  const json schema = json::parse(LevelSchemaText());
  std::map<std::string, json> byKind;
  for (const json& c : schema["$defs"]["level"]["allOf"])
    byKind[c["if"]["properties"]["kind"]["const"]] = c["then"]["properties"];
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(engine::Resources::AssetsRoot()) / "Resources/Levels")) {
    const json file = json::parse(ReadFile(entry.path()));
    if (file.value("version", 0) != 2) continue;
    ++levels;
    const json& level = file["level"];
    ASSERT_TRUE(byKind.count(level["kind"])) << entry.path().filename();
    for (auto it = level.begin(); it != level.end(); ++it)
      EXPECT_TRUE(byKind[level["kind"]].contains(it.key()))
          << entry.path().filename() << ": \"" << it.key() << "\" is not in the schema";
    for (auto it = file.begin(); it != file.end(); ++it)
      EXPECT_TRUE(schema["$defs"]["levelFile"]["properties"].contains(it.key())) << it.key();
  }
  EXPECT_GT(levels, 0);
}

}  // namespace
