// The developer keys on the real game: F5 builds the live level again from
// the file a designer just saved, F2 outlines what the level's checks touch.
// The game runs on a copy of the assets, so the tests may change level files.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "game/screens/DevPanelController.h"
#include "game/screens/GameplayUIController.h"
#include "tests/play/GameBoot.h"

namespace fs = std::filesystem;

namespace {

class DevKeysTest : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    original = engine::Resources::AssetsRoot();
    assets = fs::path(folder) / "Assets";
    fs::copy(original, assets, fs::copy_options::recursive);
    engine::Resources::SetAssetsRoot(assets.string());
    DevPanelController::ShowAtStart = true;
    ASSERT_TRUE(engine::Scene::Active().Load("Game"));
    ASSERT_TRUE(StepUntil(
        [] {
          return GameplayUIController::Ins && !GameplayUIController::IsAnimRuning && GameplayManager::Ins &&
                 GameplayManager::Ins->curLevel;
        },
        10.f));
    panel = GameplayUIController::Ins->gameObject()->GetComponentInChildren<DevPanelController>(true);
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    DevPanelController::ShowAtStart = false;
    GameBoot::TearDown();
    engine::Resources::SetAssetsRoot(original);
  }

  // Tests run without a platform, so the input phase is stepped by hand.
  void Key(const char* name) {
    engine::Input::QueueKey(name);
    for (int i = 0; i < 2; ++i) {
      engine::Input::Update();
      Step();
    }
  }
  fs::path LevelFile(int n) const {
    return assets / "Resources/Levels" / ("Level" + std::to_string(n) + ".json");
  }

  std::string original;
  fs::path assets;
  DevPanelController* panel = nullptr;
};

TEST_F(DevKeysTest, F5ReloadsTheLevelFromItsFileAndABrokenFileKeepsTheLevelOnScreen) {
  GameplayManager& manager = *GameplayManager::Ins;
  manager.GoToLevel(1);
  Step(2);
  const BaseLevelController* before = manager.curLevel.Get();
  ASSERT_NE(before, nullptr);
  const std::string kindBefore = before->TypeName();

  std::ofstream(LevelFile(1)) << "{\"version\": 1, \"name\": ";
  const int errors = engine::Log::CapturedErrors();
  Key("F5");
  EXPECT_EQ(manager.curLevel.Get(), before) << "a broken file replaced the level on screen";
  EXPECT_EQ(engine::Log::CapturedErrors() - errors, 1);
  EXPECT_EQ(engine::Log::CapturedErrors("Level1"), 1);

  // Level 1 saved with another riddle of another kind: F5 shows it.
  fs::copy_file(LevelFile(2), LevelFile(1), fs::copy_options::overwrite_existing);
  Key("F5");
  ASSERT_NE(manager.curLevel.Get(), nullptr);
  EXPECT_NE(manager.curLevel->TypeName(), kindBefore);
  EXPECT_EQ(manager.curLevelIndex, 1);
}

TEST_F(DevKeysTest, F2OutlinesTheLiveLevelAndHidesThemAgainOnlyInDeveloperRuns) {
  GameplayManager::Ins->GoToLevel(1);  // a move level: its items and targets have colliders
  Step(2);
  Key("F2");
  ASSERT_TRUE(panel->OutlinesShown());
  const int lines = panel->outlineCount();
  EXPECT_GT(lines, 1);
  Step(3);
  EXPECT_EQ(panel->outlineCount(), lines) << "the outlines are drawn again each frame, not added up";
  Key("F2");
  EXPECT_FALSE(panel->OutlinesShown());
  EXPECT_EQ(panel->outlineCount(), 0);

  DevPanelController::ShowAtStart = false;  // a player's run
  const BaseLevelController* level = GameplayManager::Ins->curLevel.Get();
  Key("F2");
  Key("F5");
  EXPECT_FALSE(panel->OutlinesShown());
  EXPECT_EQ(GameplayManager::Ins->curLevel.Get(), level);
}

}  // namespace
