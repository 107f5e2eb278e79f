// Cost of stored objects: checking a level-sized template from text (parse,
// detached build, references), making a live copy of it, and saving it back.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"

namespace {

// Stands in for a level's pass points and items: a few plain fields and
// references to its neighbours.
class BenchPiece : public engine::Component {
 public:
  // LevelText writes no radius, so this is the one visited field that the text leaves out.
  float radius = 0.5f;
  int order = 0;
  engine::Color tint;
  std::vector<engine::Vector2> path;
  engine::Handle<BenchPiece> next;
  // These names must match the keys LevelText writes for the component.
  void Fields(engine::FieldVisitor& v) override {
    v.Field("radius", radius);
    v.Field("order", order);
    v.Field("tint", tint);
    v.Field("path", path);
    v.Field("next", next);
  }
};

// Runs during static initialisation, before main, and ties the class to the "type" string used in
// LevelText.
const bool kRegistered = engine::RegisterComponent<BenchPiece>("BenchPiece");

// A root with `groups` children of 10 pieces each, every piece pointing at the next.
std::string LevelText(int groups) {
  nlohmann::json root = {{"version", 1}, {"name", "Level"}, {"children", nlohmann::json::array()}};
  for (int g = 0; g < groups; ++g) {
    nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 10; ++i) {
      // The remainder closes a ring inside the group: Piece9 points back at Piece0, while the
      // others name a sibling that comes later in the text.
      const std::string next = "#Group" + std::to_string(g) + "/Piece" + std::to_string((i + 1) % 10);
      // nlohmann makes a braced list an object when all its elements are pairs starting with a
      // string, and an array otherwise. Hence the extra braces around the component, for an array
      // of one, while the number pairs stay arrays.
      group["children"].push_back({{"name", "Piece" + std::to_string(i)},
                                   {"transform", {{"position", {i * 0.5, g * 0.5}}}},
                                   {"components",
                                    {{{"type", "BenchPiece"},
                                      {"order", i},
                                      {"tint", "#FF8800"},
                                      {"path", {{0, 0}, {1, 2}, {3, 1}}},
                                      {"next", next}}}}});
    }
    root["children"].push_back(group);
  }
  return root.dump();
}

void BM_CheckTemplate(benchmark::State& state) {
  const std::string text = LevelText(static_cast<int>(state.range(0)));
  // The text is made outside the loop. The returned prefab is dropped at the end of the statement,
  // so freeing it is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(engine::Resources::PrefabFromText(text, "bench.json"));
  state.SetLabel(std::to_string(state.range(0) * 10) + " pieces");
}
// The argument counts groups, so these runs check 50 and 200 pieces.
BENCHMARK(BM_CheckTemplate)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  const auto prefab =
      engine::Resources::PrefabFromText(LevelText(static_cast<int>(state.range(0))), "bench.json");
  for (auto _ : state) {
    // Paired with RunDestroys in the same iteration, so teardown is part of the time and copies do
    // not pile up between iterations.
    engine::Destroy(engine::Resources::Instantiate(*prefab, nullptr));
    engine::Scene::Active().RunDestroys();
  }
  state.SetLabel(std::to_string(state.range(0) * 10) + " pieces");
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  // Built once, untimed; the loop saves the same object repeatedly, and the Clear afterwards
  // empties the scene.
  engine::GameObject* level =
      engine::Resources::BuildFromText(LevelText(static_cast<int>(state.range(0))), "bench.json", nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Resources::Save(*level));
  engine::Scene::Active().Clear();
}
BENCHMARK(BM_Save)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Without the registration the templates' component type would be unknown, so the program exits
  // with 1 before any benchmark runs.
  if (!kRegistered) return 1;
  engine::Log::SetLevel(engine::LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
