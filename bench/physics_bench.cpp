// Physics query cost: 1,000 circle queries (radius 0.2, the eraser's test)
// against 60 sensor colliders spread over the screen, as one iteration; and
// the same against 960 colliders that never move, a frame passing between
// iterations, so the query cost shows whether it grows with idle colliders.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace {

using namespace engine;

constexpr int kColliders = 60;
constexpr int kQueries = 1000;

// 40 circles, 15 boxes and 5 concave polygons on the pass layers, laid out
// on a grid over the 5.6 x 10 world units the camera shows. A level of more
// colliders repeats the pattern farther away, each copy 20 units to the right.
void BuildLevel(int colliders = kColliders) {
  Scene::Active().Clear();
  Random::Seed(7);
  for (int n = 0; n < colliders; ++n) {
    const int i = n % kColliders;
    const float copy = static_cast<float>(n / kColliders) * 20.f;
    GameObject* g = GameObject::Create("C" + std::to_string(n));
    g->layer = i % 2 ? engine::Layer::PassPoint : engine::Layer::PassBox;
    g->transform()->SetPosition({-2.5f + copy + (i % 6) * 1.0f, -4.5f + (i / 6) * 1.0f});
    if (i < 40) {
      g->AddComponent<CircleCollider2D>()->radius = Random::Range(0.2f, 0.5f);
    } else if (i < 55) {
      g->AddComponent<BoxCollider2D>()->size = {Random::Range(0.3f, 0.9f), Random::Range(0.3f, 0.9f)};
    } else {
      g->AddComponent<PolygonCollider2D>()->points = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0},
                                                      {0, 0},         {0, 0.4f},     {-0.4f, 0.4f}};
    }
  }
}

std::vector<Vector2> QueryPoints() {
  std::vector<Vector2> points;
  for (int i = 0; i < kQueries; ++i) points.push_back({Random::Range(-2.8f, 2.8f), Random::Range(-5.f, 5.f)});
  return points;
}

void RunCircleQueries(benchmark::State& state, bool autoSync) {
  BuildLevel();
  const std::vector<Vector2> points = QueryPoints();
  const int mask = LayerMask::GetMask({"PassBox", "PassPoint"});
  Physics2D::SyncTransforms();
  ++Time::frameCount;  // the level was made in an earlier frame, as in the game
  Physics2D::autoSyncTransforms = autoSync;
  size_t found = 0;
  for (auto _ : state) {
    for (const Vector2& p : points) found += Physics2D::CircleCastAll(p, 0.2f, {0, 0}, 10, mask).size();
    benchmark::DoNotOptimize(found);
  }
  Physics2D::autoSyncTransforms = true;
  state.counters["hits_per_1000"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  Scene::Active().Clear();
}

// What the game pays: the first query of a frame re-poses the colliders.
void BM_1000CircleQueries_60Colliders(benchmark::State& state) { RunCircleQueries(state, true); }
// Box2D's part alone, with the transforms synced once beforehand.
void BM_1000CircleQueries_60Colliders_NoSync(benchmark::State& state) { RunCircleQueries(state, false); }

// 1,000 queries a frame against a level of `colliders` that stay where
// they are; the frame count moves on between iterations as in the game.
void BM_1000CircleQueries_StaticColliders(benchmark::State& state) {
  BuildLevel(static_cast<int>(state.range(0)));
  const std::vector<Vector2> points = QueryPoints();
  const int mask = LayerMask::GetMask({"PassBox", "PassPoint"});
  size_t found = 0;
  for (auto _ : state) {
    ++Time::frameCount;
    for (const Vector2& p : points) found += Physics2D::OverlapCircleAll(p, 0.2f, mask).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits_per_1000"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  Scene::Active().Clear();
}

// The pen's point test, with the level's colliders moving every frame.
void BM_1000PointTests_60MovingColliders(benchmark::State& state) {
  BuildLevel();
  const std::vector<Vector2> points = QueryPoints();
  const int mask = LayerMask::GetMask({"PassBox", "PassPoint"});
  GameObject* first = Scene::Active().roots().front().get();
  float shift = 0;
  size_t found = 0;
  for (auto _ : state) {
    for (const Vector2& p : points) {
      shift = shift > 1 ? 0 : shift + 0.001f;
      first->transform()->SetPosition({-2.5f + shift, -4.5f});
      found += static_cast<bool>(Physics2D::Raycast(p, {0, 0}, 10, mask));
    }
    benchmark::DoNotOptimize(found);
  }
  Scene::Active().Clear();
}

BENCHMARK(BM_1000CircleQueries_60Colliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_1000CircleQueries_60Colliders_NoSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_1000CircleQueries_StaticColliders)->Arg(60)->Arg(960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_1000PointTests_60MovingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
