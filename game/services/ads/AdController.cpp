#include "game/services/ads/AdController.h"

#include "engine/core/GameObject.h"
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
  if (Ins && Ins != this) {
    engine::Destroy(gameObject());
    return;
  }
  Ins = this;
  registered_ = true;
  TMediation::TMediation_Adapter::bannerBackgroundColor = {0, 0, 0, 0};
  TMediation_AdaptSwitcher::SetupMAX(true);
  engine::DontDestroyOnLoad(gameObject());
}

void AdController::Start() {
  if (registered_) ShowBanner();
}

void AdController::OnDestroy() {
  if (registered_ && Ins == this) Ins = nullptr;
}

void AdController::ShowBanner() {
  engine::StopRoutine(bannerRoutine_);
  bannerRoutine_ = engine::StartRoutine(
      this, [] { return TMediation_AdaptSwitcher::IsBannerReady(); },
      [] { TMediation_AdaptSwitcher::ShowBanner(); });
}

void AdController::ShowFull(const std::string& where) {
  TMediation_AdaptSwitcher::ShowInterstitial(where, kMaxLevel);
}

void AdController::ShowRewardedVideo(const std::string& where, std::function<void()> OnComplete,
                                     std::function<void()> OnNotComplete) {
  TMediation_AdaptSwitcher::ShowRewardedVideo(std::move(OnComplete), std::move(OnNotComplete), where,
                                              kMaxLevel);
}
