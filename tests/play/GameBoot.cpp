/*
 * Runs the real "Game" scene frame by frame for tests, without waiting on a clock. SetUp gives
 * each test its own folder and clean engine state, Boot loads the scene over levels built from
 * JSON text, and the step helpers then advance it in fixed frames. The levels stay in the served
 * map, which the gameplay manager reads through a callback. The remaining helpers act through the
 * live managers and screen, so they need a successful boot first.
 */
#include "tests/play/GameBoot.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Accessibility.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/screens/DevPanelController.h"
#include "game/screens/GameplayUIController.h"

namespace {

// StepSeconds and StepUntil multiply by a literal 60, so a change here must be made there too.
constexpr float kFrame = 1 / 60.f;

// Levels 1, 2, 4 and 10 teach a tool and level 3 the hint button, as the shipped ones do.
std::string FixtureText(int level) {
  // Level 3 gets tutorial false and hintLesson true, level 5 gets both false. The need of 4 is
  // what Solve and Fail count against.
  const bool tutorial = level == 1 || level == 2 || level == 4 || level == 10;
  return R"({"version": 1, "name": "Level)" + std::to_string(level) +
         R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "TestLevelController", "tutorial": )" +
         (tutorial ? "true" : "false") + R"(, "hintLesson": )" + (level == 3 ? "true" : "false") +
         R"(, "levelComment": "Riddle number )" + std::to_string(level) + R"(", "need": 4}]})";
}

}  // namespace

void GameBoot::SetUp() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id and counter keep the folder apart from other processes and from a second SetUp
  // inside one test, where the test name is the same.
  folder = (std::filesystem::temp_directory_path() /
            ("tr_play_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + info->name()))
               .string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::Engine::Get().Reset();
  engine::Prefs::Open(folder);
  engine::Prefs::DeleteAll();
  engine::Analytics::SetFolder(folder);
  engine::Device::ClearRecords();
  engine::Accessibility::Reset();
  Strings::Reset();
  Strings::SetRunLanguage("en");
  engine::Log::StartCapture();
}

void GameBoot::TearDown() {
  engine::Log::StopCapture();
  engine::Engine::Get().Reset();
  engine::Scene::Active().Clear();
  engine::Input::Clear();
  engine::EventSystem::Reset();
  engine::Engine::Get().SetPlatform(nullptr);
  engine::Analytics::SetFolder("");
  // Every hold on the buttons went with the scene.
  EXPECT_FALSE(GameplayUIController::IsAnimRuning);
  engine::Accessibility::Reset();
  Strings::Reset();
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, so leftover files don't
  // fail the test.
  std::filesystem::remove_all(folder, ec);
}

// The map owns the prefab, and serving a level number again destroys the one it held.
void GameBoot::ServeLevel(int level, const std::string& json) {
  served[level] = engine::Resources::PrefabFromText(json, "fixture Level" + std::to_string(level));
  ASSERT_NE(served[level], nullptr) << "fixture level " << level;
}

void GameBoot::Boot(int levels, const std::function<void()>& configure) {
  for (int n = 1; n <= levels; ++n) {
    ServeLevel(n, FixtureText(n));
    // A fatal assertion in ServeLevel returns only from ServeLevel, so the failure has to be
    // checked here to stop the boot.
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  ASSERT_NE(GameplayManager::Ins, nullptr);
  // The lookup happens on each call, so a level served after Boot is found too. The callback holds
  // this fixture and hands out a pointer the map still owns.
  GameplayManager::Ins->levelSource = [this](int level) -> const engine::Prefab* {
    const auto it = served.find(level);
    return it == served.end() ? nullptr : it->second.get();
  };
  // The fixture game has exactly the levels served, however many ship.
  if (DynamicDataManager::Ins) DynamicDataManager::Ins->totalLevelNum = levels;
  // Runs last, so it can override the level source and the level count set above.
  if (configure) configure();
}

void GameBoot::BootToGameplay(int levels, const std::function<void()>& configure) {
  Boot(levels, configure);
  if (HasFatalFailure()) return;
  // The loading screen fills for 3 s and slides away; then the gameplay
  // screen's buttons work.
  ASSERT_TRUE(StepUntil(
      [] {
        return GameplayUIController::Ins && !GameplayUIController::IsAnimRuning &&
               GameplayManager::Ins->curLevel;
      },
      10.f))
      << "the gameplay screen never came up";
}

void GameBoot::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(kFrame);
}

// Adding 0.5 rounds to the nearest frame, since the cast alone would drop one when the product
// lands just under a whole number: 0.25 s gives 15.5, so 15 frames.
void GameBoot::StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame, and 10 s allows at most 600.
bool GameBoot::StepUntil(const std::function<bool()>& done, float maxSeconds) {
  for (int frames = static_cast<int>(maxSeconds * 60.f); frames > 0; --frames) {
    if (done()) return true;
    Step();
  }
  return done();
}

TestLevelController* GameBoot::Level() const {
  if (!GameplayManager::Ins) return nullptr;
  return dynamic_cast<TestLevelController*>(GameplayManager::Ins->curLevel.Get());
}

int GameBoot::LevelIndex() const { return GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 0; }

// A count of 4 meets the fixture's need of 4, while Fail reports 1 of 4.
void GameBoot::Solve() { GameplayManager::Ins->CheckWin(TestVerdict{.count = 4}); }

void GameBoot::Fail() { GameplayManager::Ins->CheckWin(TestVerdict{.count = 1}); }

// A missing button also fails the test, while one that refuses the press only returns false.
bool GameBoot::Press(const std::string& path) {
  if (!GameplayUIController::Ins) return false;
  engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
  engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
  EXPECT_NE(button, nullptr) << path;
  return button && button->Press();
}

void GameBoot::GoTo(const std::string& typed) {
  engine::GameObject* dev = GameplayUIController::Ins->gameObject()->Find("DevPanel");
  ASSERT_NE(dev, nullptr);
  auto* panel = dev->GetComponent<DevPanelController>();
  // Toggle would close a panel that is already open.
  if (!panel->IsShown()) panel->Toggle();
  // Straight into the field, past its digits-only filter, so any text can
  // reach the handler.
  GameplayUIController::Ins->LevelInput->text = typed;
  Press("DevPanel/Panel/GoButton");
}

void GameBoot::WinAndWait() {
  Solve();
  StepSeconds(2.1f);
}

std::string GameBoot::BarText() const { return GameplayUIController::Ins->FillNumText->text; }

float GameBoot::BarFill() const { return GameplayUIController::Ins->FillBar->fillAmount; }

bool GameBoot::Shown(const std::string& path) const {
  engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
  EXPECT_NE(go, nullptr) << path;
  return go && go->activeInHierarchy();
}
