// The committed level schema is the one the game makes, and it admits the
// keys the shipped level files use.
#include <gtest/gtest.h>

#include <cstdio>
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

// What the game itself prints: the test program registers components of
// its own, which the game's schema does not hold.
std::string GameSchema() {
  std::string out;
  if (FILE* pipe = popen(TR_BINARY " --print-schema 2>/dev/null", "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(LevelSchema, TheCommittedCopyMatchesTheGame) {
  const fs::path committed = fs::path(TR_SOURCE_DIR) / "docs" / "level.schema.json";
  ASSERT_TRUE(fs::exists(committed)) << committed;
  const std::string printed = GameSchema();
  ASSERT_FALSE(printed.empty()) << TR_BINARY " --print-schema printed nothing";
  EXPECT_TRUE(ReadFile(committed) == printed)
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
  for (const auto& entry :
       fs::directory_iterator(fs::path(engine::Resources::AssetsRoot()) / "Resources/Levels")) {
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
