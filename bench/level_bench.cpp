// A frame of the tools at work on the real levels, headless with the
// offscreen renderer: the pen drawing on level 1 (physics point test, line
// growth, bar report, render) and the eraser rubbing on level 2 (circle test,
// the erase camera drawing the stroke into the mask texture, the masked
// cover, render). The finger sweeps back and forth along the solution, so
// every measured frame is a frame of a stroke in progress. Rubbing is timed
// twice: in a short stroke (started afresh every 30 frames) and at
// the end of a long one (1,500 points already rubbed), which must cost about
// the same. Rendering runs on the GL driver's threads too, so the figures are
// the CPU time of the whole process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameplayManager.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"

namespace {

constexpr float kFrame = 1 / 60.f;

void Step() { engine::Engine::Get().Step(kFrame); }

void Send(engine::TouchEvent::Kind kind, engine::Vector2 world) {
  engine::TouchEvent e;
  e.kind = kind;
  e.position = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
  engine::Input::Queue(e);
}

// Boots once per process and opens `level`; false when the game does not come up.
bool OpenLevel(int level) {
  static bool booted = false;
  if (!booted) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir =
        std::filesystem::temp_directory_path() / ("tr_level_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Log::SetLevel(engine::LogLevel::None);
    engine::Prefs::Open(dir.string());
    engine::Analytics::SetFolder("");
    engine::Engine::Get().SetPlatform(engine::CreatePlatform(true));
    if (!engine::Engine::Get().platform() || !engine::Scene::Active().Load("Game")) return false;
    for (int i = 0; i < 600 && (!GameplayUIController::Ins || GameplayUIController::IsAnimRuning); ++i)
      Step();
    booted = GameplayManager::Ins != nullptr;
  }
  if (!booted) return false;
  GameplayManager::Ins->GoToLevel(level);
  Step();
  Step();
  return GameplayManager::Ins->curLevelIndex == level;
}

// Points along the level's solution, spaced a finger's frame apart.
std::vector<engine::Vector2> SweepOf(int level) {
  std::vector<engine::Vector2> out;
  const BaseLevelController* live = GameplayManager::Ins->curLevel.Get();
  if (!live) return out;
  const auto solution = LevelChecker::SolutionOf(*live);
  if (solution.empty()) return out;
  const auto& stroke = solution.front().points;
  for (size_t i = 1; i < stroke.size(); ++i) {
    const int steps =
        std::max(1, static_cast<int>(engine::Vector2::Distance(stroke[i - 1], stroke[i]) / 0.08f));
    for (int k = 0; k < steps; ++k)
      out.push_back(stroke[i - 1] +
                    (stroke[i] - stroke[i - 1]) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  (void)level;
  return out;
}

constexpr size_t kShortStroke = 30;
constexpr int kLongStroke = 1500;

// Starts the stroke line afresh at its last point, outside the timing, as a
// new stroke would (a real lift would send a check and fail the level).
void Restroke(benchmark::State& state) {
  state.PauseTiming();
  if (engine::LineRenderer* line = PlayerController::Ins ? PlayerController::Ins->EraseLine.Get() : nullptr) {
    const engine::Vector3 last = line->GetPosition(line->positionCount() - 1);
    line->SetPositions({last, last});
  }
  state.ResumeTiming();
}

// Grows the stroke being rubbed to `points` points along the sweep, as a
// long rub would have left it, and draws it once.
void GrowStroke(const std::vector<engine::Vector2>& sweep, int points) {
  engine::LineRenderer* line = PlayerController::Ins ? PlayerController::Ins->EraseLine.Get() : nullptr;
  if (!line) return;
  size_t i = 0;
  int direction = 1;
  while (line->positionCount() < points) {
    line->AddPoint(engine::Vector3(sweep[i]));
    if (i + 1 >= sweep.size() || (direction < 0 && i == 0)) direction = -direction;
    i = static_cast<size_t>(static_cast<int>(i) + direction);
  }
  Step();
}

// strokeLength 0: one stroke for the whole run; otherwise the finger lifts
// after that many frames. longStroke: the stroke starts that many points long.
void StrokeFrames(benchmark::State& state, int level, size_t strokeLength = 0, int longStroke = 0) {
  if (!OpenLevel(level)) {
    state.SkipWithError("the level did not open");
    return;
  }
  const std::vector<engine::Vector2> sweep = SweepOf(level);
  if (sweep.size() < 2) {
    state.SkipWithError("the level has no solution to sweep");
    return;
  }
  Send(engine::TouchEvent::Kind::Down, sweep.front());
  Step();
  if (longStroke > 0) GrowStroke(sweep, longStroke);
  size_t i = 1;
  int direction = 1;
  size_t frames = 0;
  for (auto _ : state) {
    Send(engine::TouchEvent::Kind::Move, sweep[i]);
    Step();
    if (i + 1 >= sweep.size() || (direction < 0 && i == 0)) direction = -direction;
    i = static_cast<size_t>(static_cast<int>(i) + direction);
    if (strokeLength > 0 && ++frames % strokeLength == 0) Restroke(state);
  }
  state.counters["touched"] = PlayerController::Ins && PlayerController::Ins->IsTouched ? 1 : 0;
  if (const engine::LineRenderer* line =
          PlayerController::Ins ? PlayerController::Ins->EraseLine.Get() : nullptr)
    state.counters["stroke_points"] = line->positionCount();
  Send(engine::TouchEvent::Kind::Up, sweep[i]);
  Step();
}

void BM_DrawLevelStrokeFrame(benchmark::State& state) { StrokeFrames(state, 1); }
void BM_EraseLevelStrokeFrame(benchmark::State& state) { StrokeFrames(state, 2); }
void BM_EraseLevelShortStrokeFrame(benchmark::State& state) { StrokeFrames(state, 2, kShortStroke); }
void BM_EraseLevelLongStrokeFrame(benchmark::State& state) { StrokeFrames(state, 2, 0, kLongStroke); }

BENCHMARK(BM_DrawLevelStrokeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_EraseLevelStrokeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_EraseLevelShortStrokeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300);
BENCHMARK(BM_EraseLevelLongStrokeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
