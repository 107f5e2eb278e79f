#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/DynamicDataManager.h"
#include "tests/play/GameBoot.h"

namespace {

namespace fs = std::filesystem;

class StoredProgress : public GameBoot {
 protected:
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
        found.push_back(entry.path());
    return found;
  }
};

// A stored level number the game cannot use is not read as level 1 and
// then overwritten by the next win: the file is kept aside with one error
// line, and the game starts from the values it can read.
TEST_F(StoredProgress, ALevelNumberOfTheWrongTypeIsKeptAsideNotOverwritten) {
  const char* const values[] = {R"("5")", "5.5", "1e30", "0", "-3", "99999999999", "[5]", "null"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    TearDown();
    SetUp();
    const std::string text =
        std::string(R"({"CurLevel": )") + value + R"(, "CurPlayingLevel": 3, "IsSFXOn": 0})";
    std::ofstream(fs::path(folder) / "prefs.json", std::ios::binary) << text;
    engine::Prefs::Open(folder);
    engine::Log::StartCapture();
    BootToGameplay();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(engine::Log::CapturedErrors("not a level number"), 1);
    EXPECT_EQ(engine::Log::CapturedErrors("CurLevel"), 1);
    EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), 1);
    EXPECT_EQ(DynamicDataManager::Ins->CurPlayingLevel(), 3);  // what could be read
    EXPECT_EQ(engine::Prefs::GetInt("IsSFXOn", 1), 0);
    Solve();
    const std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), text);
    const nlohmann::json now = nlohmann::json::parse(Read(fs::path(folder) / "prefs.json"), nullptr, false);
    EXPECT_EQ(now.value("CurPlayingLevel", 0), 4);
  }
}

}  // namespace
