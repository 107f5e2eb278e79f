// Boot and level-change costs of the real game, headless: a full boot from
// loading the main scene to the first frame of the gameplay screen (the
// loading bar's 3.5 s of game time included, stepped as fast as it goes),
// and one CreateLevel followed by the frame that first shows the level.
// Timed as the CPU time of the whole process, a GL driver's threads included
// when SDL_RENDER_DRIVER picks one over the headless software renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr int kMostBootFrames = 600;

std::string BenchFolder() {
  const auto dir = std::filesystem::temp_directory_path() / ("tr_boot_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Loads the main scene and steps until the gameplay screen is uncovered;
// returns the frames it took, or -1.
int BootToGameplay() {
  engine::Engine::Get().Reset();
  engine::Scene::Active().Clear();
  if (!engine::Scene::Active().Load("Game")) return -1;
  for (int frame = 1; frame <= kMostBootFrames; ++frame) {
    engine::Engine::Get().Step(kFrame);
    if (GameplayUIController::Ins && GameplayManager::Ins && GameplayManager::Ins->curLevel &&
        !GameplayUIController::IsAnimRuning && frame > 1)
      return frame;
  }
  return -1;
}

void BM_BootToFirstGameplayFrame(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    engine::Prefs::DeleteAll();
    frames = BootToGameplay();
    if (frames < 0) {
      state.SkipWithError("the gameplay screen did not come up");
      return;
    }
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstGameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

void BM_CreateLevelAndFirstFrame(benchmark::State& state) {
  if (BootToGameplay() < 0) {
    state.SkipWithError("the gameplay screen did not come up");
    return;
  }
  const int total = DynamicDataManager::Ins ? DynamicDataManager::Ins->totalLevelNum : 0;
  if (total < 1) {
    state.SkipWithError("no levels");
    return;
  }
  int level = 0;
  for (auto _ : state) {
    level = level % total + 1;
    GameplayManager::Ins->CreateLevel(level);
    engine::Engine::Get().Step(kFrame);
  }
  state.counters["levels"] = total;
}
BENCHMARK(BM_CreateLevelAndFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string folder = BenchFolder();
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Prefs::Open(folder);
  engine::Analytics::SetFolder(folder);
  engine::Engine::Get().SetPlatform(engine::CreatePlatform(true));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::Scene::Active().Clear();
  engine::Engine::Get().SetPlatform(nullptr);
  std::filesystem::remove_all(folder);
  return 0;
}
