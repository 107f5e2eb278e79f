// A frame of the scan lens and of the drag at work, headless with the
// offscreen renderer, on levels served from text: the lens sweeping back and
// forth over a row of 10 things to find (point test, dwell, reports, render),
// and an item of a multi-move level dragged over the other items' targets
// (point test, a verdict and a bar report every frame, render).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/erase/EraserTool.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"

namespace {

// The step is fixed, whatever a frame really takes, so dwell times and animations cover the same
// game time per frame on a slow machine as on a fast one.
constexpr float kFrame = 1 / 60.f;
// These numbers exist only in the levelSource hook that OpenLevel installs, which maps them to the
// two prefabs made from text.
constexpr int kScanLevel = 1001, kMultiLevel = 1002;
// A bare JSON member without enclosing braces, spliced in after each level's name. Anchors 0 to 1
// with a zero sizeDelta stretch the root over its whole parent.
const char* kRoot = R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

// One loop writes both the star objects and the FindItem references to them, so the two lists
// cannot drift apart. Star i sits at x = -270 + 60 * i: Star0 at -270, Star9 at 270. At 50 wide
// they leave gaps of 10, and the outer edges at ±295 stay inside the 600-wide card.
std::string ScanLevel() {
  std::string items, refs;
  for (int i = 0; i < 10; ++i) {
    items +=
        std::string(i ? ", " : "") + R"({"name": "Star)" + std::to_string(i) +
        R"(", "layer": 6, "rect": {"anchoredPosition": [)" + std::to_string(-270 + 60 * i) +
        R"(, 0], "sizeDelta": [50, 50]}, "components": [{"type": "Image", "sprite": "emoji:⭐", "raycastTarget": false},
             {"type": "CircleCollider2D", "radius": 25}]})";
    refs += std::string(i ? ", " : "") + "\"#Items/Star" + std::to_string(i) + "\"";
  }
  // The "#" references repeat the names of children declared further down, so renaming a child
  // means changing both places. numItem is set far above the ten stars listed.
  return std::string(R"({"version": 1, "name": "ScanBench", )") + kRoot + R"(,
  "components": [{"type": "ScanLevelController", "levelComment": "Find them all!",
    "numItem": 1000000, "Hint": "#Hint", "Base": "#Base", "ScanTool": "#Lens", "FindItem": [)" +
         refs + R"(]}],
  "children": [{"name": "Card", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image", "sprite": "levels/card_night", "raycastTarget": false}]},
    {"name": "Hint", "rect": {}}, {"name": "Base", "rect": {}},
    {"name": "Items", "rect": {"sizeDelta": [600, 600]}, "children": [)" +
         items + R"(]},
    {"name": "Lens", "rect": {"sizeDelta": [150, 188], "pivot": [0.47, 0.625]}, "components": [{"type": "Image", "sprite": "levels/lens", "raycastTarget": false}]}]})";
}

// Target i and Item i share an x of -200 + 200 * i, the target at y 200 and the item at -200, and
// carry the same number as id and ItemId. Every piece begins with a comma because the pieces
// follow the Card entry in the children array.
std::string MultiLevel() {
  std::string children;
  for (int i = 0; i < 3; ++i) {
    const std::string x = std::to_string(-200 + 200 * i);
    children +=
        R"(, {"name": "Target)" + std::to_string(i) + R"(", "layer": 7, "rect": {"anchoredPosition": [)" + x +
        R"(, 200], "sizeDelta": [160, 160]}, "components": [{"type": "Image", "sprite": "levels/basket", "raycastTarget": false},
      {"type": "BoxCollider2D", "size": [160, 160]}, {"type": "LevelMovePointController", "id": )" +
        std::to_string(i) + R"(}]}, {"name": "Item)" + std::to_string(i) +
        R"(", "layer": 8, "rect": {"anchoredPosition": [)" + x +
        R"(, -200], "sizeDelta": [100, 100]}, "components": [{"type": "Image", "sprite": "emoji:🍎", "raycastTarget": false},
      {"type": "BoxCollider2D", "size": [100, 100]}, {"type": "LevelMoveItemController", "ItemId": )" +
        std::to_string(i) + "}]}";
  }
  // ItemWinPos repeats the target positions from the loop above, in the same order as MoveItem;
  // move a target and its entry here must follow.
  return std::string(R"({"version": 1, "name": "MultiBench", )") + kRoot + R"(,
  "components": [{"type": "MultiMoveLevelController", "levelComment": "Sort the fruit!",
    "IsItemRemain": true, "ItemWinPos": [[-200, 200], [0, 200], [200, 200]], "ItemWinRos": [[0, 0], [0, 0], [0, 0]],
    "ItemWinScale": [[1, 1, 1], [1, 1, 1], [1, 1, 1]], "MoveItem": ["#Item0", "#Item1", "#Item2"]}],
  "children": [{"name": "Card", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image", "sprite": "levels/card_garden", "raycastTarget": false}]})" +
         children + "]}";
}

void Step() { engine::Engine::Get().Step(kFrame); }

// Takes a world point and queues it in screen coordinates, so a main camera must exist, which
// means after the scene has loaded. The event is only queued; callers follow it with Step to have
// a frame run on it.
void Send(engine::TouchEvent::Kind kind, engine::Vector2 world) {
  engine::TouchEvent e;
  e.kind = kind;
  e.position = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
  engine::Input::Queue(e);
}

// Borrowed pointers, null until OpenLevel fills them from its static owners. They are globals so
// that the captureless levelSource lambda can read them.
const engine::Prefab* scanPrefab = nullptr;
const engine::Prefab* multiPrefab = nullptr;

// Boots the game on the first call, then only switches levels. It returns true only when the
// manager reports the requested level as current, so callers can tell a level that did not open
// from a slow one.
bool OpenLevel(int level) {
  static bool booted = false;
  if (!booted) {
    // The last argument 0 keeps a value already set in the environment, so a run can still choose
    // other drivers. Both must be set before CreatePlatform.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The process id in the name keeps benchmarks running side by side from sharing preferences.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tr_kinds_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Log::SetLevel(engine::LogLevel::None);
    engine::Prefs::Open(dir.string());
    engine::Analytics::SetFolder("");
    engine::Engine::Get().SetPlatform(engine::CreatePlatform(true));
    // Made after the engine's own statics, so they are freed before them at exit.
    static const std::unique_ptr<engine::Prefab> scan =
        engine::Resources::PrefabFromText(ScanLevel(), "scan bench level");
    static const std::unique_ptr<engine::Prefab> multi =
        engine::Resources::PrefabFromText(MultiLevel(), "multi-move bench level");
    scanPrefab = scan.get();
    multiPrefab = multi.get();
    // The order matters: short-circuiting means the scene is loaded only once both prefabs and the
    // platform are there.
    if (!scanPrefab || !multiPrefab || !engine::Engine::Get().platform() ||
        !engine::Scene::Active().Load("Game"))
      return false;
    // Other level numbers still resolve to the ordinary resources, or to null when there is none.
    GameplayManager::Ins->levelSource = [](int n) -> const engine::Prefab* {
      if (n == kScanLevel) return scanPrefab;
      if (n == kMultiLevel) return multiPrefab;
      const std::string path = "Levels/Level" + std::to_string(n);
      return engine::Resources::Exists(path) ? engine::Resources::Load(path) : nullptr;
    };
    // Waits until the gameplay UI exists and its animation has ended, but for at most 600 frames,
    // which is 10 seconds of game time.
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

// What the armed tool counted: the lens's finds, the eraser's pass points.
int ToolReports() {
  // With no player or no armed tool the pointer stays null; dynamic_cast of null gives null, so
  // both tests fail and the count is 0.
  const TouchTool* tool = PlayerController::Ins ? PlayerController::Ins->armedTool() : nullptr;
  if (const auto* lens = dynamic_cast<const LensTool*>(tool)) return lens->numPointPass;
  if (const auto* eraser = dynamic_cast<const EraserTool*>(tool)) return eraser->numPointPass;
  return 0;
}

// The finger goes back and forth between a and b in steps of `step` world units.
void SweepFrames(benchmark::State& state, engine::Vector2 a, engine::Vector2 b, float step) {
  Send(engine::TouchEvent::Kind::Down, a);
  Step();
  // Truncated, so the real stride can be a little longer than `step`: a distance of 1 at step 0.3
  // gives 3 strides of a third. The points must lie at least one step apart, as this count is the
  // divisor below.
  const int steps = static_cast<int>(engine::Vector2::Distance(a, b) / step);
  int i = 0, direction = 1;
  for (auto _ : state) {
    // The direction flips on reaching either end, so no end point is sent twice running: with 3
    // steps, i goes 1, 2, 3, 2, 1, 0, 1.
    i += direction;
    if (i >= steps || i <= 0) direction = -direction;
    Send(engine::TouchEvent::Kind::Move, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  // Read before the finger lifts, so "touched" tells whether the stroke was still held at the end
  // of the run, and "reports" whether the tool did its work.
  state.counters["touched"] = PlayerController::Ins && PlayerController::Ins->IsTouched ? 1 : 0;
  state.counters["reports"] = ToolReports();
  Send(engine::TouchEvent::Kind::Up, a);
  Step();
}

void BM_ScanLevelLensOverTenItemsFrame(benchmark::State& state) {
  if (!OpenLevel(kScanLevel)) return state.SkipWithError("the scan level did not open");
  const auto* scan = dynamic_cast<ScanLevelController*>(GameplayManager::Ins->curLevel.Get());
  // The sweep starts 0.3 units left of the first star and turns 0.3 right of the last, so it
  // passes over the centres of both.
  const engine::Vector2 first = scan->FindItem.front()->position().xy();
  const engine::Vector2 last = scan->FindItem.back()->position().xy();
  // The lens floats a unit above the finger; at 0.01 units a frame it dwells long
  // enough on each star to report.
  SweepFrames(state, first - engine::Vector2{0.3f, 1}, last + engine::Vector2{0.3f, -1}, 0.01f);
}

void BM_MultiMoveDragFrame(benchmark::State& state) {
  if (!OpenLevel(kMultiLevel)) return state.SkipWithError("the multi-move level did not open");
  auto* level = dynamic_cast<MultiMoveLevelController*>(GameplayManager::Ins->curLevel.Get());
  // Item 1 dragged to item 2's target (never its own) and back, over the ground between.
  const engine::Vector2 item = level->MoveItem[1]->position().xy();
  // Found by the name MultiLevel gives it. The drag starts at item 1's own position, so the Down
  // event lands on its collider.
  const engine::Vector2 target2 = level->gameObject()->Find("Target2")->transform()->position().xy();
  SweepFrames(state, item, target2, 0.05f);
}

// The library may call a benchmark several times to settle the iteration count. Each call reopens
// the level, but the boot happens once and both stay outside the timed loop.
BENCHMARK(BM_ScanLevelLensOverTenItemsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiMoveDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
