// What the ad layer costs a frame: the mediation layer started over the
// test ad network, with the banner up, idle and with a rewarded video on
// screen (its countdown and bar updated every frame). No renderer: this is
// the update work only.
#include <benchmark/benchmark.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/ads/mediation/TMediation_AdaptSwitcher.h"

namespace {

void StartAds() {
  engine::Log::SetLevel(engine::LogLevel::None);
  engine::Engine::Get().Reset();
  engine::AdNetworkSettings s;
  s.autoClose = false;  // a video stays on screen for the whole run
  engine::AdNetwork::Configure(s);
  TMediation::TMediation_AdaptSwitcher::SetupMAX(true);
  for (int i = 0; i < 120; ++i) engine::Engine::Get().Step(1 / 60.f);
  TMediation::TMediation_AdaptSwitcher::ShowBanner();
}

void BM_AdsIdleFrame(benchmark::State& state) {
  StartAds();
  for (auto _ : state) engine::Engine::Get().Step(1 / 60.f);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_AdsIdleFrame);

void BM_AdsRewardedVideoFrame(benchmark::State& state) {
  StartAds();
  TMediation::TMediation_AdaptSwitcher::ShowRewardedVideo([] {}, [] {}, "use_hint", 0);
  for (auto _ : state) engine::Engine::Get().Step(1 / 60.f);
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_AdsRewardedVideoFrame);

}  // namespace

BENCHMARK_MAIN();
