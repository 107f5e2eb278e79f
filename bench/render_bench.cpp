// Rendering costs, headless on SDL's offscreen driver: a busy frame (300
// sprites, 5 strokes and a line of text) and rasterising an SVG sprite at a
// small and a large size; and the triangles of an eraser-wide stroke. The
// GL driver rasterises on threads of its own, so frames are timed as the CPU
// time of the whole process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

class Caption : public Drawable {
 public:
  void Draw(Graphics& g) override {
    TextStyle style;
    style.fontSize = 56;
    style.color = Color::White();
    g.DrawText("Level 42: find the hidden 🍎!", style, Quad::FromRect({-2.6f, 3.5f, 5.2f, 1}));
  }
};

// Draws a sprite looked up afresh every frame, so a cleared cache shows.
class FreshSprite : public Drawable {
 public:
  float worldSize = 1;
  void Draw(Graphics& g) override {
    SpriteDraw d;
    d.sprite = Sprite::Get("levels/card_room");
    d.quad = Quad::FromRect({-worldSize / 2, -worldSize / 2, worldSize, worldSize});
    g.DrawSprite(d);
  }
};

Platform* HeadlessPlatform() {
  static std::unique_ptr<Platform> platform = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetLevel(LogLevel::Error);
    return CreatePlatform(true);
  }();
  return platform.get();
}

void BuildBusyFrame() {
  Scene::Active().Clear();
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  const char* sprites[] = {"shapes/circle", "shapes/rounded", "ui/star", "emoji:🍎", "emoji:🐱"};
  for (int i = 0; i < 300; ++i) {
    GameObject* g = GameObject::Create("Sprite" + std::to_string(i));
    g->transform()->SetPosition({-2.5f + (i % 15) * 0.36f, -4.5f + (i / 15) * 0.45f, 0});
    g->transform()->SetLocalRotation(static_cast<float>(i * 7 % 360));
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = sprites[i % 5];
    s->size = {0.4f, 0.4f};
    s->color = Color(1, 1 - (i % 7) / 10.f, 1 - (i % 3) / 5.f, 0.9f);
  }
  for (int l = 0; l < 5; ++l) {
    auto* line = GameObject::Create("Stroke" + std::to_string(l))->AddComponent<LineRenderer>();
    line->width = 0.15f;
    line->color = Color(0.2f * l, 0.4f, 1, 1);
    for (int p = 0; p < 60; ++p) line->AddPoint({-2.6f + p * 0.09f, -3 + l + 0.3f * std::sin(p * 0.3f), 0});
  }
  GameObject::Create("Caption")->AddComponent<Caption>();
}

void BM_BusyFrame(benchmark::State& state) {
  Platform* platform = HeadlessPlatform();
  if (!platform) {
    state.SkipWithError("no headless renderer");
    return;
  }
  BuildBusyFrame();
  platform->Render();  // rasterise and cache once, as the game's first frame would
  for (auto _ : state) {
    platform->Render();
    platform->Present();
    // Read one pixel so the GPU really finishes the frame inside the timing.
    const Pixels p = Graphics::Current()->ReadScreen();
    benchmark::DoNotOptimize(p.rgba.data());
  }
  state.SetLabel(Graphics::Current()->RendererName());
  Scene::Active().Clear();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Reading, parsing and rasterising one SVG at a drawn width, then uploading
// it, inside a frame. The second argument 0 keeps the sprite cached: that
// run is the frame alone, to subtract.
void BM_SvgLoad(benchmark::State& state) {
  Platform* platform = HeadlessPlatform();
  if (!platform) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Scene::Active().Clear();
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  auto* card = GameObject::Create("Card")->AddComponent<FreshSprite>();
  card->worldSize = static_cast<float>(state.range(0)) / 128.f;  // the frame shows 128 px per unit
  for (auto _ : state) {
    if (state.range(1)) detail::ClearSpriteCache();  // a fresh sprite: nothing cached
    platform->Render();
    const Pixels p = Graphics::Current()->ReadScreen();
    benchmark::DoNotOptimize(p.rgba.data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " px" + (state.range(1) ? ", fresh" : ", cached"));
  Scene::Active().Clear();
}
BENCHMARK(BM_SvgLoad)
    ->ArgsProduct({{128, 1024}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The mesh of a 200-point rub at the eraser's width (0.75 world units at the
// default window's 80 pixels a unit): a wavy run that keeps one direction
// for a while, then turns, as a finger does.
void BM_EraserStrokeMesh(benchmark::State& state) {
  std::vector<Vector2> points;
  for (int p = 0; p < 200; ++p) {
    const float x = static_cast<float>(p % 50) * 4.f;
    points.push_back(
        {(p / 50) % 2 ? 200 - x : x, static_cast<float>(p / 50) * 40.f + (p % 10 < 5 ? 0.f : 3.f)});
  }
  const float width = 0.75f * 80.f;
  size_t triangles = 0;
  for (auto _ : state) {
    const std::vector<Vector2> mesh = LineTriangles(points, width, DiscSegments(width / 2));
    triangles = mesh.size() / 3;
    benchmark::DoNotOptimize(mesh.data());
  }
  state.counters["triangles_per_point"] = static_cast<double>(triangles) / static_cast<double>(points.size());
}
BENCHMARK(BM_EraserStrokeMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
