/*
 * Builds the single ad adapter from the configuration text and forwards ad requests to it through
 * a handle. SetupMAX has to succeed before a request can show anything; until then the readiness
 * queries answer false and the load, show and hide calls for banners and interstitials do nothing.
 * A rewarded request first stores its callbacks on the adapter, then chooses between the video and
 * an interstitial in its place.
 */
#include "game/services/ads/mediation/TMediation_AdaptSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "game/services/ads/mediation/TMediation_AdapterMAX.h"
#include "game/services/ads/mediation/TMediation_Config.h"

namespace TMediation {

void TMediation_AdaptSwitcher::SetupMAX(bool isShowInterBackupForVideoNotAvailable) {
  // The old adapter and both pacing limits go before the configuration is read, so the early
  // returns below leave neither behind from a previous set-up.
  if (TMediation_Adapter* old = adapter.Get()) engine::Destroy(old->gameObject());
  adapter.Reset();
  interstitialFirstLevel.reset();
  interstitialMinSeconds.reset();

  const std::optional<std::string> text =
      configSource ? configSource() : engine::Resources::LoadText(kConfigResource);
  if (!text) {
    if (configSource)
      engine::Log::Error(std::string("[TMediation] no \"") + kConfigResource + "\"; ads are off");
    return;  // Resources has said which file is missing
  }
  TMediation_Config::config c;
  // The reads of c.max below depend on Parse having filled it whenever it returns true.
  if (!TMediation_Config::Parse(*text, kConfigResource, c)) return;

  enableLogData4Game = c.enableLogData4Game;
  MaxSdkKey = c.max->MaxSdkKey;
  InterstitialAdUnitId = c.max->InterstitialAdUnitId;
  RewardedAdUnitId = c.max->RewardedAdUnitId;
  RewardedInterstitialAdUnitId = c.max->RewardedInterstitialAdUnitId;
  BannerAdUnitId = c.max->BannerAdUnitId;
  MRecAdUnitId = c.max->MRecAdUnitId;
  interstitialFirstLevel = c.interstitialFirstLevel;
  interstitialMinSeconds = c.interstitialMinSeconds;
  // The key itself never reaches the log.
  engine::Log::Info("[MAX setup] MaxSdkKey  InterstitialAdUnitId " + InterstitialAdUnitId +
                    " RewardedAdUnitId " + RewardedAdUnitId + " RewardedInterstitialAdUnitId " +
                    RewardedInterstitialAdUnitId + " BannerAdUnitId " + BannerAdUnitId + " MRecAdUnitId " +
                    MRecAdUnitId);

  engine::GameObject* host = engine::GameObject::Create("[TMediation] MAX");
  engine::DontDestroyOnLoad(host);
  auto* max = host->AddComponent<TMediation_AdapterMAX>();
  // The order matters: Setup hands over the ids that Init works with, and the handle is set before
  // Init so that calls made through the switcher meanwhile already find the adapter.
  max->Setup(MaxSdkKey, InterstitialAdUnitId, RewardedAdUnitId, RewardedInterstitialAdUnitId, BannerAdUnitId,
             MRecAdUnitId);
  adapter = max;
  max->Init(isShowInterBackupForVideoNotAvailable);
}

bool TMediation_AdaptSwitcher::IsBannerReady() {
  TMediation_Adapter* a = adapter.Get();
  // Without an adapter the && gives false before the pointer is used; the other readiness queries
  // work the same way.
  return a && a->bannerReady();
}

void TMediation_AdaptSwitcher::LoadBanner() {
  if (TMediation_Adapter* a = adapter.Get()) a->LoadBanner();
}

void TMediation_AdaptSwitcher::ShowBanner() {
  if (TMediation_Adapter* a = adapter.Get()) a->ShowBanner();
}

void TMediation_AdaptSwitcher::HideBanner() {
  if (TMediation_Adapter* a = adapter.Get()) a->HideBanner();
}

bool TMediation_AdaptSwitcher::IsInterstitialReady() {
  TMediation_Adapter* a = adapter.Get();
  return a && a->interstitialReady();
}

void TMediation_AdaptSwitcher::LoadInterstitial() {
  if (TMediation_Adapter* a = adapter.Get()) a->LoadInterstitial();
}

void TMediation_AdaptSwitcher::ShowInterstitial(const std::string& where, int maxLevel) {
  if (TMediation_Adapter* a = adapter.Get()) a->ShowInterstitial(where, maxLevel);
}

bool TMediation_AdaptSwitcher::IsRewardedVideoReady() {
  TMediation_Adapter* a = adapter.Get();
  return a && a->rewardedVideoReady();
}

void TMediation_AdaptSwitcher::LoadRewardedVideo() {
  if (TMediation_Adapter* a = adapter.Get()) a->LoadRewardedVideo();
}

void TMediation_AdaptSwitcher::ShowRewardedVideo(std::function<void()> onComplete,
                                                 std::function<void()> onFail, const std::string& where,
                                                 int maxLevel) {
  TMediation_Adapter* a = adapter.Get();
  if (!a) {
    if (onFail) onFail();  // no ads at all: the request cannot succeed
    return;
  }
  // Stored before anything is shown, because the adapter reports the outcome through these
  // members. They replace the callbacks of the previous request, and after the moves the
  // parameters must no longer be used.
  a->onRewardedVideoSuccess = std::move(onComplete);
  a->onRewardedVideoFail = std::move(onFail);
  if (a->rewardedVideoReady()) {
    // Cleared before the video is shown, since an earlier request may have left it set and closing
    // an interstitial would then count as a reward.
    a->isApplyInterBackupForVideo = false;
    a->ShowRewardedVideo(where, maxLevel);
    return;
  }
  if (!a->isShowInterBackupForVideoNotAvailable()) return;
  engine::Log::Info("Show Interstitial backup for rewarded video not available");
  if (a->interstitialReady()) {
    // Set before the show call, so that the adapter can already tell this interstitial from an
    // ordinary one when it closes.
    a->isApplyInterBackupForVideo = true;
    a->ShowInterstitial(where, maxLevel);
  } else {
    a->isApplyInterBackupForVideo = false;
    // Calls a copy, because the callback may itself ask for another rewarded video, which would
    // overwrite the stored function while it is still running. An empty callback is skipped.
    if (const std::function<void()> fail = a->onRewardedVideoFail) fail();
  }
}

}  // namespace TMediation
