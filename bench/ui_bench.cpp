// Canvas pointer cost: what a touch costs the UI on a busy screen. The
// canvas holds 200 images (a gameplay screen with a level has about 60),
// 40 of them buttons; one iteration is 100 IsPointerOverUI tests of a held
// finger, or one frame of the event system with a finger sliding on a held
// button.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

constexpr int kImages = 200;

void BuildScreen() {
  Engine::Get().Reset();
  Input::Clear();
  EventSystem::Reset();
  Screen::SetSize(720, 1280);
  GameObject* root = GameObject::CreateUI("Canvas");
  root->AddComponent<Canvas>();
  for (int i = 0; i < kImages; ++i) {
    GameObject* g = GameObject::CreateUI("Image" + std::to_string(i), root->transform());
    g->rectTransform()->anchoredPosition = {-300.f + (i % 10) * 66, -600.f + (i / 10) * 62};
    g->rectTransform()->sizeDelta = {60, 56};
    g->AddComponent<Image>();
    if (i % 5 == 0) g->AddComponent<Button>();
  }
  // A finger held on the first button (canvas 30..90, 12..68).
  Input::Queue({TouchEvent::Kind::Down, 0, {60, 40}});
  Input::Update();
}

void BM_IsPointerOverUI(benchmark::State& state) {
  BuildScreen();
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(EventSystem::IsPointerOverUI(0));
  Engine::Get().Reset();
}
BENCHMARK(BM_IsPointerOverUI)->Unit(benchmark::kMicrosecond);

void BM_EventSystemFrameWithAMovingFinger(benchmark::State& state) {
  BuildScreen();
  float x = 50;
  for (auto _ : state) {
    x = x > 70 ? 50 : x + 1;  // sliding about on the held button
    Input::Queue({TouchEvent::Kind::Move, 0, {x, 40}});
    Input::Update();  // runs the event system
  }
  Engine::Get().Reset();
}
BENCHMARK(BM_EventSystemFrameWithAMovingFinger)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
