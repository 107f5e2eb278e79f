/*
 * Stands between the game's ad requests and the mediation switcher, and adds the pacing of
 * interstitials. Awake claims Ins, sets up the mediation and takes over its limits; Start then
 * begins the wait for the banner. Interstitials and rewarded requests both record their time in
 * pacing_, so a rewarded video also delays the next interstitial.
 */
#include "game/services/ads/AdController.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/services/ads/mediation/TMediation_AdaptSwitcher.h"

namespace {

using TMediation::TMediation_AdaptSwitcher;

const bool kRegistered = engine::RegisterComponent<AdController>("AdController");

// The level handed with every request; this game does not use it.
constexpr int kMaxLevel = 0;

}  // namespace

void AdController::Awake() {
  // A second controller returns before registered_ is set, so its Start shows no banner and its
  // OnDestroy leaves Ins alone.
  if (Ins && Ins != this) {
    engine::Destroy(gameObject());
    return;
  }
  Ins = this;
  registered_ = true;
  TMediation::TMediation_Adapter::bannerBackgroundColor = {0, 0, 0, 0};
  TMediation_AdaptSwitcher::SetupMAX(true);
  // Read only after SetupMAX, which clears both limits and fills them from the configuration.
  pacing_.firstLevel = TMediation_AdaptSwitcher::interstitialFirstLevel;
  pacing_.minSeconds = TMediation_AdaptSwitcher::interstitialMinSeconds;
  engine::DontDestroyOnLoad(gameObject());
}

void AdController::Start() {
  if (registered_) ShowBanner();
}

void AdController::OnDestroy() {
  if (registered_ && Ins == this) Ins = nullptr;
}

bool AdController::AnyVideoReady() {
  return TMediation_AdaptSwitcher::IsRewardedVideoReady() || TMediation_AdaptSwitcher::IsInterstitialReady();
}

bool AdController::FullScreenShowing() { return engine::AdNetwork::Showing() != engine::AdKind::None; }

void AdController::ShowBanner() {
  // A repeated call replaces the pending wait instead of adding a second one.
  engine::StopRoutine(bannerRoutine_);
  // The first lambda is the condition waited for, the second the action that follows once it
  // holds.
  bannerRoutine_ = engine::StartRoutine(
      this, [] { return !holdBanner && TMediation_AdaptSwitcher::IsBannerReady(); },
      [] { TMediation_AdaptSwitcher::ShowBanner(); });
}

bool AdController::ShowFull(const std::string& where, int level) {
  const double now = engine::Time::timeAsDouble;
  if (!pacing_.Allows(level, now)) {
    engine::Log::Info("Interstitial at \"" + where + "\" held back by the pacing (level " +
                      std::to_string(level) + ")");
    return false;
  }
  if (!TMediation_AdaptSwitcher::IsInterstitialReady()) return false;
  // Recorded only after both tests have passed, so a request that shows nothing does not push back
  // the next interstitial.
  pacing_.FullScreenShown(now);
  TMediation_AdaptSwitcher::ShowInterstitial(where, kMaxLevel);
  return true;
}

void AdController::ShowRewardedVideo(const std::string& where, std::function<void()> OnComplete,
                                     std::function<void()> OnNotComplete) {
  // A video, or the interstitial standing in for one, takes the screen:
  // the next interstitial keeps its distance from it.
  if (AnyVideoReady()) pacing_.FullScreenShown(engine::Time::timeAsDouble);
  TMediation_AdaptSwitcher::ShowRewardedVideo(std::move(OnComplete), std::move(OnNotComplete), where,
                                              kMaxLevel);
}
