// The update cost of one frame of a scene of the kind a peer engine is
// compared on: 300 sprites at fixed positions with 300 endless tweens, 100
// objects with an Update, 5 lines of 200 points, 60 circle colliders and,
// in one variant, 1,000 OverlapCircle queries a frame. Update only: the
// frame is stepped without a platform, so nothing is drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

constexpr int kSprites = 300;
constexpr int kUpdaters = 100;
constexpr int kLines = 5;
constexpr int kLinePoints = 200;
constexpr int kColliders = 60;
constexpr int kQueries = 1000;

// Bobs its object up and down a little, as an idle decoration would.
class Bobber : public Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    phase += 0.05f;
    Vector3 p = transform()->localPosition();
    p.y = std::sin(phase) * 0.1f;
    transform()->SetLocalPosition(p);
  }
};

// Asks physics about 1,000 spots spread over the screen every frame.
class Prober : public Component {
 public:
  size_t found = 0;

 protected:
  void Update() override {
    for (int i = 0; i < kQueries; ++i) {
      const Vector2 p{-2.8f + 5.6f * static_cast<float>(i % 40) / 40.f,
                      -5.f + 10.f * static_cast<float>(i / 40) / 25.f};
      if (Physics2D::OverlapCircle(p, 0.2f)) ++found;
    }
  }
};

Prober* BuildScene(bool withQueries) {
  Scene& scene = Scene::Active();
  scene.BeginBuild();
  for (int i = 0; i < kSprites; ++i) {
    GameObject* g = GameObject::Create("Sprite" + std::to_string(i));
    g->transform()->SetPosition({-2.5f + (i % 15) * 0.36f, -4.5f + (i / 15) * 0.45f, 0});
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = "shapes/circle";
    s->size = {0.4f, 0.4f};
    Tweens::Scale(g->transform(), 1.2f, 0.5f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  }
  for (int i = 0; i < kUpdaters; ++i)
    GameObject::Create("Bobber" + std::to_string(i))->AddComponent<Bobber>()->phase = static_cast<float>(i);
  for (int l = 0; l < kLines; ++l) {
    auto* line = GameObject::Create("Line" + std::to_string(l))->AddComponent<LineRenderer>();
    for (int p = 0; p < kLinePoints; ++p)
      line->AddPoint({-2.6f + p * 0.026f, -3.f + l + 0.3f * std::sin(p * 0.1f), 0});
  }
  for (int i = 0; i < kColliders; ++i) {
    GameObject* g = GameObject::Create("Collider" + std::to_string(i));
    g->layer = i % 2 ? 6 : 7;
    g->transform()->SetPosition({-2.5f + (i % 6) * 1.0f, -4.5f + (i / 6) * 1.0f, 0});
    g->AddComponent<CircleCollider2D>()->radius = 0.3f;
  }
  Prober* prober = withQueries ? GameObject::Create("Prober")->AddComponent<Prober>() : nullptr;
  scene.EndBuild();
  return prober;
}

void RunFrames(benchmark::State& state, bool withQueries) {
  Log::SetLevel(LogLevel::Error);
  Engine::Get().Reset();
  Prober* prober = BuildScene(withQueries);
  Engine::Get().Step(1.f / 60.f);  // the Starts
  for (auto _ : state) Engine::Get().Step(1.f / 60.f);
  if (prober)
    state.counters["hits_per_frame"] =
        static_cast<double>(prober->found) / static_cast<double>(state.iterations() + 1);
  state.counters["tweens"] = Tweens::ActiveCount();
  Engine::Get().Reset();
}

void BM_PeerSceneFrame_WithQueries(benchmark::State& state) { RunFrames(state, true); }
void BM_PeerSceneFrame_NoQueries(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_PeerSceneFrame_WithQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSceneFrame_NoQueries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
