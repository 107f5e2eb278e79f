// The cost of one frame with a scene of the size the game runs: 1,000
// objects, 100 of them with an Update that does a little work, and 300
// tweens looping for ever; and the same scene at 8 and 16 times the size,
// to show how a step grows with the number of objects: with everything
// scaled, and with only the objects (still 100 updaters and 300 tweens).
// Also the render pass's collection of what to draw over such a scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {

// Bobs its object up and down, as a level's idle decoration would.
class Bobber : public engine::Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    phase += 0.05f;
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    p.y = std::sin(phase) * 0.1f;
    t->SetLocalPosition(p);
  }
};

constexpr int kObjects = 1000;
constexpr int kUpdaters = 100;
constexpr int kTweens = 300;

void BuildScene(int copies, bool onlyObjects = false) {
  const int busy = onlyObjects ? 1 : copies;
  engine::Scene::Active().BeginBuild();
  // 20 roots of 50 objects each, in groups two levels deep, like screens of items.
  int updaters = 0;
  int tweens = 0;
  for (int r = 0; r < copies * kObjects / 50; ++r) {
    engine::GameObject* root = engine::GameObject::Create("Root" + std::to_string(r));
    engine::Transform* group = nullptr;
    for (int i = 1; i < 50; ++i) {
      engine::Transform* parent = (i % 7 == 1) ? root->transform() : group;
      engine::GameObject* g = engine::GameObject::Create("Item" + std::to_string(i), parent);
      if (i % 7 == 1) group = g->transform();
      g->transform()->SetLocalPosition({i * 0.01f, r * 0.1f, 0});
      if (i % 9 == 0 && updaters < busy * kUpdaters)
        g->AddComponent<Bobber>()->phase = static_cast<float>(updaters++);
      if (tweens < busy * kTweens && i % 3 == 0) {
        engine::Tweens::Scale(g->transform(), 1.2f, 0.5f + 0.001f * tweens++)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetEase(engine::Ease::OutBack);
      }
    }
  }
  engine::Scene::Active().EndBuild();
}

void RunSteps(benchmark::State& state, bool onlyObjects) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Engine::Get().Reset();
  BuildScene(static_cast<int>(state.range(0)), onlyObjects);
  engine::Engine::Get().Step(1.f / 60.f);  // the Starts
  for (auto _ : state) engine::Engine::Get().Step(1.f / 60.f);
  state.counters["tweens"] = engine::Tweens::ActiveCount();
  int objects = 0, updaters = 0;
  const auto count = [&](const auto& self, const engine::GameObject& g) -> void {
    ++objects;
    if (g.GetComponent<Bobber>()) ++updaters;
    for (const auto& child : g.children()) self(self, *child);
  };
  for (const auto& root : engine::Scene::Active().roots()) count(count, *root);
  state.counters["objects"] = objects;
  state.counters["updaters"] = updaters;
  engine::Engine::Get().Reset();
}
void BM_EngineStep(benchmark::State& state) { RunSteps(state, false); }
void BM_EngineStepObjectsOnly(benchmark::State& state) { RunSteps(state, true); }
BENCHMARK(BM_EngineStep)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStepObjectsOnly)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// What the render pass collects a frame from a scene of N thousand objects,
// one sprite on every other one, for the screen's camera.
void BM_CollectDrawables(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Engine::Get().Reset();
  BuildScene(static_cast<int>(state.range(0)), true);
  int n = 0;
  const auto addSprites = [&n](const auto& self, engine::GameObject& g) -> void {
    if (n++ % 2 == 0) g.AddComponent<engine::SpriteRenderer>()->sprite = "shapes/circle";
    for (const auto& child : g.children()) self(self, *child);
  };
  for (const auto& root : engine::Scene::Active().roots()) addSprites(addSprites, *root);
  engine::Engine::Get().Step(1.f / 60.f);
  size_t drawn = 0;
  for (auto _ : state) {
    drawn = engine::CollectDrawables(engine::Scene::Active(), nullptr).size();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["drawn"] = static_cast<double>(drawn);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_CollectDrawables)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
