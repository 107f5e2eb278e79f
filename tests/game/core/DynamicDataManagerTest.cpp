#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "game/core/DynamicDataManager.h"

namespace {

// The two setters clamp on their own: the highest level only grows and
// never passes the last; the level to resume wraps to 1 past the last.
TEST(DynamicDataManager, SettersKeepProgressInRange) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tr_progress_" + std::to_string(::getpid()))).string();
  engine::Engine::Get().Reset();
  engine::Prefs::Open(folder);
  engine::Prefs::DeleteAll();
  auto* data = engine::GameObject::Create("Progress")->AddComponent<DynamicDataManager>();
  data->totalLevelNum = 12;

  struct Case {
    int write;
    int curLevel, curPlaying;  // afterwards, in memory and stored
  };
  const Case cases[] = {{5, 5, 5}, {3, 5, 3}, {12, 12, 12}, {13, 12, 1}, {0, 12, 0}};
  for (const Case& c : cases) {
    data->SetCurLevel(c.write);
    data->SetCurPlayingLevel(c.write);
    EXPECT_EQ(data->CurLevel(), c.curLevel) << c.write;
    EXPECT_EQ(data->CurPlayingLevel(), c.curPlaying) << c.write;
    EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), c.curLevel) << c.write;
    EXPECT_EQ(engine::Prefs::GetInt("CurPlayingLevel"), c.curPlaying) << c.write;
  }
  engine::Engine::Get().Reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
