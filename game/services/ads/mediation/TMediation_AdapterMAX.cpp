/*
 * Runs interstitials, rewarded videos and a banner over the engine's ad network. The identifiers
 * have to be in place before Init, which passes the key on and starts the SDK; the SDK's ready
 * event then subscribes the ad handlers and requests the first ads. After that each full-screen
 * kind moves in a circle: a load succeeds and resets its failure count, or fails and schedules a
 * later load, and an ad that closes or cannot be displayed is followed by a new load. rewarded_
 * carries the reward event over to the closing event, and isApplyInterBackupForVideo routes an
 * interstitial's ending to the rewarded-video callbacks.
 */
#include "game/services/ads/mediation/TMediation_AdapterMAX.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace TMediation {
namespace {

using engine::AdNetwork;
using engine::Log;

// The two names are the strings that the load-failure handlers pass to engine::Invoke, so a
// renamed method needs the same change in this table and in those calls.
const bool kRegistered = engine::RegisterComponent<TMediation_AdapterMAX>(
    "TMediation_AdapterMAX", {{"LoadInterstitial", &TMediation_AdapterMAX::LoadInterstitial},
                              {"LoadRewardedVideo", &TMediation_AdapterMAX::LoadRewardedVideo}});

// Runs a copy: a callback may start a new request, which replaces the
// stored one while it runs.
void Run(const std::function<void()>& callback) {
  // Calling an empty std::function throws, so a request made without callbacks has to stop here.
  if (!callback) return;
  const std::function<void()> copy = callback;
  copy();
}

}  // namespace

// Doubles the wait with each failure: attempt 3 gives 1 << 3 = 8 seconds. The clamp stops the
// growth at 1 << 6 = 64, so attempt 9 also waits 64, and it keeps the shift count in a valid range
// however long the failures go on.
float TMediation_AdapterMAX::RetryDelaySeconds(int32_t attempt) {
  return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// Only stores the values and returns this, so that a call can be chained. The SDK key is read
// once, in Init, while the ad units are read again at each load or show.
TMediation_AdapterMAX* TMediation_AdapterMAX::Setup(const std::string& maxSdkKey,
                                                    const std::string& interstitialAdUnitId,
                                                    const std::string& rewardedAdUnitId,
                                                    const std::string& rewardedInterstitialAdUnitId,
                                                    const std::string& bannerAdUnitId,
                                                    const std::string& mRecAdUnitId) {
  MaxSdkKey = maxSdkKey;
  InterstitialAdUnitId = interstitialAdUnitId;
  RewardedAdUnitId = rewardedAdUnitId;
  RewardedInterstitialAdUnitId = rewardedInterstitialAdUnitId;
  BannerAdUnitId = bannerAdUnitId;
  MRecAdUnitId = mRecAdUnitId;
  return this;
}

void TMediation_AdapterMAX::Init(bool isShowInterBackupForVideoNotAvailable) {
  // Subscribed before InitializeSdk, so the ready event finds its handler even if it is raised
  // during that call.
  AdNetwork::Events().SdkInitialized.Subscribe(this, [this] { OnSdkInitialized(); });
  AdNetwork::SetSdkKey(MaxSdkKey);
  AdNetwork::InitializeSdk();
  Log::Info("[MaxAdapter] InitComplete");
  showInterBackup_ = isShowInterBackupForVideoNotAvailable;
}

// Nothing loads before the SDK says it is ready.
void TMediation_AdapterMAX::OnSdkInitialized() {
  Log::Info("MAX SDK Initialized");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void TMediation_AdapterMAX::InitializeInterstitialAds() {
  engine::AdNetworkEvents& e = AdNetwork::Events();
  e.InterstitialLoaded.Subscribe(this, [this](const std::string& u) { OnInterstitialLoaded(u); });
  e.InterstitialLoadFailed.Subscribe(this,
                                     [this](const std::string& u, int c) { OnInterstitialLoadFailed(u, c); });
  e.InterstitialDisplayFailed.Subscribe(
      this, [this](const std::string& u, int c) { OnInterstitialDisplayFailed(u, c); });
  e.InterstitialHidden.Subscribe(this, [this](const std::string& u) { OnInterstitialHidden(u); });
  // The first load comes after the subscriptions, so its outcome cannot arrive before there is a
  // handler to reset or raise the failure count.
  LoadInterstitial();
}

void TMediation_AdapterMAX::InitializeRewardedAds() {
  engine::AdNetworkEvents& e = AdNetwork::Events();
  e.RewardedLoaded.Subscribe(this, [this](const std::string& u) { OnRewardedLoaded(u); });
  e.RewardedLoadFailed.Subscribe(this, [this](const std::string& u, int c) { OnRewardedLoadFailed(u, c); });
  e.RewardedDisplayFailed.Subscribe(this,
                                    [this](const std::string& u, int c) { OnRewardedDisplayFailed(u, c); });
  e.RewardedHidden.Subscribe(this, [this](const std::string& u) { OnRewardedHidden(u); });
  e.RewardedReceivedReward.Subscribe(
      this, [this](const std::string& u, const engine::AdReward& r) { OnRewardedReceivedReward(u, r); });
  LoadRewardedVideo();
}

void TMediation_AdapterMAX::InitializeBannerAds() {
  AdNetwork::CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter);
  // The colour is read once, here; a later change of bannerBackgroundColor does not reach this
  // banner through the adapter.
  AdNetwork::SetBannerBackgroundColor(BannerAdUnitId, bannerBackgroundColor);
  engine::AdNetworkEvents& e = AdNetwork::Events();
  // The banner's events only move a flag. No retry is scheduled for it, and ShowBanner does not
  // look at the flag.
  e.BannerLoaded.Subscribe(this, [this](const std::string&) { bannerReady_ = true; });
  e.BannerLoadFailed.Subscribe(this, [this](const std::string&, int) { bannerReady_ = false; });
}

void TMediation_AdapterMAX::LoadBanner() { Log::Info("No need, it auto load"); }

void TMediation_AdapterMAX::ShowBanner() { AdNetwork::ShowBanner(BannerAdUnitId); }

void TMediation_AdapterMAX::HideBanner() { AdNetwork::HideBanner(BannerAdUnitId); }

// ---- Interstitials ----------------------------------------------------------

bool TMediation_AdapterMAX::interstitialReady() const {
  // Asks the network at each call instead of keeping a flag, which is why SetInterstitialReady has
  // nothing to store.
  return AdNetwork::IsInterstitialReady(InterstitialAdUnitId);
}

void TMediation_AdapterMAX::LoadInterstitial() {
  Log::Error("[MAX] Load Interstitial video");
  AdNetwork::LoadInterstitial(InterstitialAdUnitId);
}

void TMediation_AdapterMAX::ShowInterstitial(const std::string&, int) {
  // Returns without any callback when no ad is loaded, so a caller that needs to know has to ask
  // interstitialReady() first.
  if (!interstitialReady()) return;
  Log::Info("Show Interstitial");
  AdNetwork::ShowInterstitial(InterstitialAdUnitId);
}

void TMediation_AdapterMAX::OnInterstitialLoaded(const std::string&) {
  Log::Info("Interstitial loaded");
  // Ends the run of failures: the next one waits 2 seconds again, not the longer delay reached
  // before.
  interstitialRetryAttempt = 0;
}

void TMediation_AdapterMAX::OnInterstitialLoadFailed(const std::string&, int errorCode) {
  // Counted before the delay is worked out, so the first failure is attempt 1 and waits 2 seconds;
  // a third in a row waits 8.
  ++interstitialRetryAttempt;
  const float delay = RetryDelaySeconds(interstitialRetryAttempt);
  Log::Info("Interstitial failed to load with error code: " + std::to_string(errorCode));
  engine::Invoke(this, "LoadInterstitial", delay);
}

void TMediation_AdapterMAX::OnInterstitialDisplayFailed(const std::string&, int errorCode) {
  Log::Info("Interstitial failed to display with error code: " + std::to_string(errorCode));
  LoadInterstitial();
  // A backup for a missing video that never showed must not stay armed:
  // the next, unrelated interstitial would pay out the video's reward.
  if (isApplyInterBackupForVideo) {
    // Lowered before the callback runs, so a callback that arms the flag for a new request does
    // not have it wiped afterwards.
    isApplyInterBackupForVideo = false;
    Run(onRewardedVideoFail);
  }
}

void TMediation_AdapterMAX::OnInterstitialHidden(const std::string&) {
  Log::Info("Interstitial dismissed");
  LoadInterstitial();
  if (isApplyInterBackupForVideo) {
    // The flag is used up by this one closing. It is lowered before the callback for the same
    // reason as in OnInterstitialDisplayFailed.
    isApplyInterBackupForVideo = false;
    Run(onRewardedVideoSuccess);
    Log::Info("onRewardedVideoSuccess Invoke");
  }
}

// ---- Rewarded videos ----------------------------------------------------------

bool TMediation_AdapterMAX::rewardedVideoReady() const {
  return AdNetwork::IsRewardedAdReady(RewardedAdUnitId);
}

void TMediation_AdapterMAX::LoadRewardedVideo() {
  Log::Error("[MAX] Load Reward video");
  AdNetwork::LoadRewardedAd(RewardedAdUnitId);
}

void TMediation_AdapterMAX::ShowRewardedVideo(const std::string&, int) {
  if (rewardedVideoReady()) {
    // Forgets the previous video's reward; otherwise OnRewardedHidden would take this video as
    // rewarded even when it was closed early.
    rewarded_ = false;
    AdNetwork::ShowRewardedAd(RewardedAdUnitId);
  } else {
    // With no video loaded the failure callback runs at once, before this method returns to its
    // caller.
    Run(onRewardedVideoFail);
  }
}

void TMediation_AdapterMAX::OnRewardedVideoCheck() {
  // Does nothing until a reward has arrived. The flag is left set, because OnRewardedHidden still
  // has to read it when the video closes.
  if (!rewarded_) return;
  Log::Info("Invoke onRewardedSuccess");
  Run(onRewardedVideoSuccess);
}

void TMediation_AdapterMAX::OnRewardedLoaded(const std::string&) {
  Log::Info("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void TMediation_AdapterMAX::OnRewardedLoadFailed(const std::string&, int errorCode) {
  // Rewarded loads keep their own count, so failing interstitials do not lengthen the wait here.
  ++rewardedRetryAttempt;
  const float delay = RetryDelaySeconds(rewardedRetryAttempt);
  Log::Info("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
  engine::Invoke(this, "LoadRewardedVideo", delay);
}

void TMediation_AdapterMAX::OnRewardedDisplayFailed(const std::string&, int errorCode) {
  Log::Info("Rewarded ad failed to display with error code: " + std::to_string(errorCode));
  LoadRewardedVideo();
}

void TMediation_AdapterMAX::OnRewardedHidden(const std::string&) {
  Log::Info("Rewarded ad dismissed");
  // Success was already reported when the reward arrived, so closing reports only the other case:
  // a video that ended without a reward.
  if (!rewarded_) Run(onRewardedVideoFail);
  LoadRewardedVideo();
}

void TMediation_AdapterMAX::OnRewardedReceivedReward(const std::string&, const engine::AdReward&) {
  // Has to be set before OnRewardedVideoCheck, which returns early while it is false. The reward's
  // own contents are not used.
  rewarded_ = true;
  Log::Info("Rewarded ad received reward");
  OnRewardedVideoCheck();
}

}  // namespace TMediation
