/*
 * Drives the main scene frame by frame for the touch tests. SetUp installs a platform, BootToLevel
 * loads the scene, hooks its events and steps through the loading screen, and GoToLevel opens a
 * level and empties the recorded bars and counters. Touches are queued as screen positions worked
 * out through the main camera, then one frame is stepped, so the scene must be loaded before the
 * first touch.
 */
#include "tests/play/ToolsBoot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"

void ToolsBoot::SetUp() {
  GameBoot::SetUp();
  engine::Engine::Get().SetPlatform(engine::CreatePlatform(true));
  ASSERT_NE(engine::Engine::Get().platform(), nullptr);
}

void ToolsBoot::BootToLevel(int level) {
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  ASSERT_NE(GameplayManager::Ins, nullptr);
  ASSERT_NE(PlayerController::Ins, nullptr);
  if (!served.empty()) {
    // A served level wins over the file of the same number, and a number with neither gives null.
    // The lambda holds `this`, so `served` is looked up at each call.
    GameplayManager::Ins->levelSource = [this](int n) -> const engine::Prefab* {
      const auto it = served.find(n);
      if (it != served.end()) return it->second.get();
      const std::string path = "Levels/Level" + std::to_string(n);
      return engine::Resources::Exists(path) ? engine::Resources::Load(path) : nullptr;
    };
  }
  GameplayManager::Ins->UpdateBar.Subscribe(
      [this](float fill, bool effect) { bars.emplace_back(fill, effect); });
  PlayerController::Ins->PauseTutorial.Subscribe([this] { ++pauses; });
  PlayerController::Ins->ResumeTutorial.Subscribe([this] { ++resumes; });
  // The loading screen fills for 3 s and slides away.
  for (int i = 0; i < 60 * 6 && (!GameplayUIController::Ins || GameplayUIController::IsAnimRuning ||
                                 !GameplayManager::Ins->curLevel);
       ++i)
    Step();
  Step(30);
  ASSERT_NE(GameplayUIController::Ins, nullptr);
  GoToLevel(level);
}

void ToolsBoot::GoToLevel(int level) {
  GameplayManager::Ins->GoToLevel(level);
  if (GameplayUIController::Ins) GameplayUIController::Ins->UpdateLevelUI();
  Step(2);
  ASSERT_EQ(GameplayManager::Ins->curLevelIndex, level);
  // Cleared after the frames above, so bar updates and tutorial events from booting and opening
  // the level are not counted as the test's own.
  bars.clear();
  pauses = resumes = 0;
}

namespace {
void Send(engine::TouchEvent::Kind kind, engine::Vector2 world, int finger) {
  engine::TouchEvent e;
  e.kind = kind;
  e.fingerId = finger;
  e.position = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
  engine::Input::Queue(e);
}
}  // namespace

void ToolsBoot::Down(engine::Vector2 world, int finger) {
  Send(engine::TouchEvent::Kind::Down, world, finger);
  Step();
}

void ToolsBoot::Move(engine::Vector2 world, int finger) {
  Send(engine::TouchEvent::Kind::Move, world, finger);
  Step();
}

void ToolsBoot::Up(engine::Vector2 world, int finger) {
  Send(engine::TouchEvent::Kind::Up, world, finger);
  Step();
}

void ToolsBoot::Stroke(const std::vector<engine::Vector2>& points) {
  Down(points.front());
  for (size_t i = 1; i < points.size(); ++i) {
    const engine::Vector2 a = points[i - 1], b = points[i];
    // A segment 0.25 long gives ceil(2.5) = 3 moves, each a third of the way. Two equal points
    // have distance 0, and the max still sends one move, which also keeps the division below from
    // being by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(engine::Vector2::Distance(a, b) / 0.1f)));
    for (int k = 1; k <= steps; ++k) Move(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  Up(points.back());
}

BaseLevelController* ToolsBoot::Level() const { return GameplayManager::Ins->curLevel.Get(); }

PlayerController& ToolsBoot::Tools() const { return *PlayerController::Ins; }

TouchTool* ToolsBoot::ArmedTool() const {
  return PlayerController::Ins ? PlayerController::Ins->armedTool() : nullptr;
}

bool ToolsBoot::IsWin() const { return GameplayManager::Ins->IsWin; }
