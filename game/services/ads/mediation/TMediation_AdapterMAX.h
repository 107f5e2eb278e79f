#pragma once
// TMediation_AdapterMAX: the adapter for the MAX mediation service, over the
// engine's ad network. It starts the SDK with the key, makes one banner at
// the bottom centre, keeps one interstitial and one rewarded video loaded,
// retries failed loads after 2, 4, 8, 16, 32 and then 64 seconds, and turns
// the rewarded-video events into the success and failure callbacks. Made
// by the switcher on "[TMediation] MAX", which survives scene loads.
#include <cstdint>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "game/services/ads/mediation/TMediation_Adapter.h"

namespace TMediation {

class TMediation_AdapterMAX : public TMediation_Adapter {
 public:
  std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
  std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
  std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;

  // Seconds before the next load after `attempt` failures in a row.
  static float RetryDelaySeconds(int32_t attempt);

  TMediation_AdapterMAX* Setup(const std::string& maxSdkKey, const std::string& interstitialAdUnitId,
                               const std::string& rewardedAdUnitId,
                               const std::string& rewardedInterstitialAdUnitId,
                               const std::string& bannerAdUnitId, const std::string& mRecAdUnitId);

  void Init(bool isShowInterBackupForVideoNotAvailable) override;
  bool isShowInterBackupForVideoNotAvailable() const override { return showInterBackup_; }
  void SetIsShowInterBackupForVideoNotAvailable(bool value) override { showInterBackup_ = value; }
  bool bannerReady() const override { return bannerReady_; }
  void SetBannerReady(bool value) override { bannerReady_ = value; }
  void LoadBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  bool interstitialReady() const override;
  void SetInterstitialReady(bool) override {}
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& where, int maxLevel) override;
  void onInterstitialReady() override {}
  void onInterstitialClose() override {}
  bool rewardedVideoReady() const override;
  void SetRewardedVideoReady(bool) override {}
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(const std::string& where, int maxLevel) override;
  void OnRewardedVideoCheck() override;

  bool rewarded() const { return rewarded_; }

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();

  void OnInterstitialLoaded(const std::string& adUnit);
  void OnInterstitialLoadFailed(const std::string& adUnit, int errorCode);
  void OnInterstitialDisplayFailed(const std::string& adUnit, int errorCode);
  void OnInterstitialHidden(const std::string& adUnit);
  void OnRewardedLoaded(const std::string& adUnit);
  void OnRewardedLoadFailed(const std::string& adUnit, int errorCode);
  void OnRewardedDisplayFailed(const std::string& adUnit, int errorCode);
  void OnRewardedHidden(const std::string& adUnit);
  void OnRewardedReceivedReward(const std::string& adUnit, const engine::AdReward& reward);

  bool showInterBackup_ = false;
  bool bannerReady_ = false;
  bool rewarded_ = false;
};

}  // namespace TMediation
