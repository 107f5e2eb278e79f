#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "tests/play/TestLevelController.h"

namespace {

// The flow manager alone, with one fixture level and no screens: what it
// does with reports when nobody listens, and with verdicts that come late.
class GameplayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    level_ = engine::Resources::PrefabFromText(
        R"({"version": 1, "name": "Level", "rect": {}, "components": [{"type": "TestLevelController", "need": 2}]})",
        "fixture level");
    ASSERT_NE(level_, nullptr);
    engine::GameObject* go = engine::GameObject::Create("Managers");
    manager_ = go->AddComponent<GameplayManager>();
    manager_->levelParent = engine::GameObject::Create("Levels")->transform();
    manager_->levelSource = [this](int n) { return n >= 1 && n <= 3 ? level_.get() : nullptr; };
    manager_->CreateLevel(1);
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
  }
  TestLevelController* Level() const { return dynamic_cast<TestLevelController*>(manager_->curLevel.Get()); }

  std::unique_ptr<engine::Prefab> level_;
  GameplayManager* manager_ = nullptr;
};

TEST_F(GameplayManagerTest, ProgressWithoutListenerDoesNotAskTheLevel) {
  manager_->UpdateFillBar(TestVerdict{.count = 1}, true);
  EXPECT_EQ(Level()->fillBarCalls, 0);

  float shown = -1;
  manager_->UpdateBar.Subscribe([&](float num, bool) { shown = num; });
  manager_->UpdateFillBar(TestVerdict{.count = 1}, true);
  EXPECT_EQ(Level()->fillBarCalls, 1);
  EXPECT_FLOAT_EQ(shown, 0.5f);
}

TEST_F(GameplayManagerTest, ChecksAfterTheWinReachNoLevel) {
  int wins = 0;
  manager_->Win.Subscribe([&] { ++wins; });
  manager_->CheckWin(TestVerdict{.count = 2});
  ASSERT_TRUE(manager_->IsWin);
  manager_->CheckWin(TestVerdict{.count = 2});
  EXPECT_EQ(Level()->checks, 1);
  EXPECT_EQ(wins, 1);
}

// A level that answers from an animation's end may answer after it was
// replaced; that verdict belongs to no live level and is dropped.
TEST_F(GameplayManagerTest, VerdictOfAReplacedLevelIsDropped) {
  Level()->answerLater = true;
  manager_->CheckWin(TestVerdict{.count = 2});
  TestLevelController* old = Level();
  int wins = 0;
  manager_->Win.Subscribe([&] { ++wins; });
  manager_->CreateLevel(2);
  old->AnswerLater();
  EXPECT_FALSE(manager_->IsWin);
  EXPECT_EQ(wins, 0);
}

struct OtherVerdict {
  static constexpr const char* kName = "other";
};

// A tool of another kind measured the gesture: the level is neither won nor
// failed by it, and its bar reads empty.
TEST_F(GameplayManagerTest, AVerdictOfAnotherKindWinsAndFailsNothing) {
  int wins = 0, failures = 0;
  float shown = -1;
  manager_->Win.Subscribe([&] { ++wins; });
  manager_->Failed.Subscribe([&] { ++failures; });
  manager_->UpdateBar.Subscribe([&](float num, bool) { shown = num; });
  manager_->CheckWin(OtherVerdict{});
  manager_->UpdateFillBar(OtherVerdict{}, true);
  EXPECT_FALSE(manager_->IsWin);
  EXPECT_EQ(wins + failures, 0);
  EXPECT_FLOAT_EQ(shown, 0.f);
  EXPECT_EQ(engine::Log::CapturedErrors("got a other verdict"), 2);
}

TEST_F(GameplayManagerTest, MissingLevelKeepsTheLiveOne) {
  TestLevelController* live = Level();
  for (int missing : {0, -3, 4}) {
    manager_->CreateLevel(missing);
    EXPECT_EQ(Level(), live) << missing;
    EXPECT_EQ(manager_->curLevelIndex, 1) << missing;
  }
  EXPECT_EQ(engine::Log::CapturedErrors("does not exist; staying on level 1"), 3);
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(Level(), live);
}

// Counting the levels at start looks the files up without reading them: a
// broken one is counted, and only reported when it is played.
TEST_F(GameplayManagerTest, LevelsAreCountedFromTheirFilesWithoutReadingThem) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("tr_count_" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources" / "Levels");
  for (int n : {1, 2, 3, 5})
    std::ofstream(root / "Resources" / "Levels" / ("Level" + std::to_string(n) + ".json")) << "{ not json";
  engine::Resources::SetAssetsRoot(root.string());
  manager_->levelSource = nullptr;
  engine::Log::StartCapture();  // from here on, without the fixture's lines
  EXPECT_EQ(manager_->CountLevels(100), 3);
  EXPECT_EQ(manager_->CountLevels(2), 2);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
  manager_->CreateLevel(2);
  EXPECT_EQ(manager_->curLevelIndex, 1);
  EXPECT_EQ(engine::Log::CapturedErrors("Levels/Level2.json"), 1);
  engine::Resources::SetAssetsRoot("");
  fs::remove_all(root);
}

}  // namespace
