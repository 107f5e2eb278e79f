#pragma once
// A stage for the mediation layer over the test ad network: a clean engine
// with no platform, a known configuration text, the network's behaviour per
// test, the log captured, and helpers to step and to read what was logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/ads/mediation/TMediation_AdaptSwitcher.h"
#include "game/services/ads/mediation/TMediation_AdapterMAX.h"

class AdsStage : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "stage-sdk-key-0123456789abcdef";
  static std::string ConfigText(const std::string& key = kKey) {
    return R"({"tmediationVersion":"v2.6","enableLogData4Game":true,"ironsource":{"ironsource_key_android":"",)"
           R"("ironsource_key_ios":""},"max":{"MaxSdkKey":")" +
           key +
           R"(","InterstitialAdUnitId":"inter-1","RewardedAdUnitId":"video-1",)"
           R"("RewardedInterstitialAdUnitId":"rinter-1","BannerAdUnitId":"banner-1","MRecAdUnitId":"mrec-1"}})";
  }

  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::AdNetwork::Reset();
    Network(engine::AdMode::Fill);
    config = ConfigText();
    TMediation::TMediation_AdaptSwitcher::configSource = [this]() -> std::optional<std::string> {
      if (missing) return std::nullopt;
      return config;
    };
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
    TMediation::TMediation_AdaptSwitcher::configSource = {};
    engine::AdNetwork::Configure({});
    engine::AdNetwork::Reset();
  }

  static void Network(engine::AdMode mode, float latency = 0.5f) {
    engine::AdNetworkSettings s;
    s.mode = mode;
    s.loadLatency = latency;
    engine::AdNetwork::Configure(s);
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(1 / 60.f);
  }
  static void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  // SetupMAX(true) and the SDK's start-up and first loads.
  TMediation::TMediation_AdapterMAX* SetUpAndLoad() {
    TMediation::TMediation_AdaptSwitcher::SetupMAX(true);
    StepSeconds(1.2f);
    return Max();
  }
  static TMediation::TMediation_AdapterMAX* Max() {
    return dynamic_cast<TMediation::TMediation_AdapterMAX*>(TMediation::TMediation_AdaptSwitcher::Adapter());
  }

  // Captured lines with this exact text.
  static std::vector<engine::LogLine> Lines(const std::string& text) {
    std::vector<engine::LogLine> out;
    for (const engine::LogLine& l : engine::Log::Captured())
      if (l.text == text) out.push_back(l);
    return out;
  }
  static int Count(const std::string& text) { return static_cast<int>(Lines(text).size()); }
  // Index of the first captured line with this text, -1 when none.
  static int IndexOf(const std::string& text) {
    const auto& all = engine::Log::Captured();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].text == text) return static_cast<int>(i);
    return -1;
  }

  std::string config;
  bool missing = false;
};
