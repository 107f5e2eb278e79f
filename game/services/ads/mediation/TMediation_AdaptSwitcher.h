#pragma once
// TMediation_AdaptSwitcher: the front of the mediation layer. SetupMAX reads
// the configuration resource and makes the one ad adapter; every ad request
// of the game goes through here to it. It also owns the rule for a rewarded
// request with no video ready: an interstitial stands in when allowed.
// Without an adapter (no or a broken configuration) every request is a safe
// no-op: no banner, no interstitial, and a rewarded request fails at once.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/services/ads/mediation/TMediation_Adapter.h"

namespace TMediation {

class TMediation_AdaptSwitcher {
 public:
  static inline bool enableLogData4Game = false;
  static inline std::string MaxSdkKey;
  static inline std::string InterstitialAdUnitId;
  static inline std::string RewardedAdUnitId;
  static inline std::string RewardedInterstitialAdUnitId;
  static inline std::string BannerAdUnitId;
  static inline std::string MRecAdUnitId;
  // The configuration's interstitial pacing; unset when it names none.
  static inline std::optional<int> interstitialFirstLevel;
  static inline std::optional<double> interstitialMinSeconds;

  static constexpr const char* kConfigResource = "tarn_mediation_config";
  // Where SetupMAX reads the configuration text; empty: the resource.
  // Tests hand in their own text.
  static inline std::function<std::optional<std::string>()> configSource;

  static void SetupMAX(bool isShowInterBackupForVideoNotAvailable);
  static void Setup(bool isShowInterBackupForVideoNotAvailable) {
    SetupMAX(isShowInterBackupForVideoNotAvailable);
  }

  static bool IsBannerReady();
  static void LoadBanner();
  static void ShowBanner();
  static void HideBanner();
  static bool IsInterstitialReady();
  static void LoadInterstitial();
  static void ShowInterstitial(const std::string& where, int maxLevel);
  static bool IsRewardedVideoReady();
  static void LoadRewardedVideo();
  static void ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail,
                                const std::string& where, int maxLevel);

  // The live adapter, or nullptr.
  static TMediation_Adapter* Adapter() { return adapter.Get(); }

 private:
  static inline engine::Handle<TMediation_Adapter> adapter;
};

}  // namespace TMediation
