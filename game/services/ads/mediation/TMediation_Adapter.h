#pragma once
// TMediation_Adapter: what every ad-network adapter of the mediation layer
// does. The switcher creates the one adapter at start-up and forwards the
// game's ad requests to it; the adapter keeps its ads loaded and turns the
// network's rewarded-video events into the two callbacks below.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace TMediation {

class TMediation_Adapter : public engine::Component {
 public:
  // True while an interstitial is on screen in place of a missing rewarded
  // video: closing it then counts as the video's success.
  bool isApplyInterBackupForVideo = false;
  // Behind the banner; set before set-up, read when the banner is made.
  static inline engine::Color bannerBackgroundColor{0, 0, 0, 0};
  // The callbacks of the latest rewarded request; kept until the next one.
  std::function<void()> onRewardedVideoSuccess;
  std::function<void()> onRewardedVideoFail;

  virtual void Init(bool isShowInterBackupForVideoNotAvailable) = 0;
  virtual bool isShowInterBackupForVideoNotAvailable() const = 0;
  virtual void SetIsShowInterBackupForVideoNotAvailable(bool value) = 0;
  virtual bool bannerReady() const = 0;
  virtual void SetBannerReady(bool value) = 0;
  virtual void LoadBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool interstitialReady() const = 0;
  virtual void SetInterstitialReady(bool value) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& where, int maxLevel) = 0;
  virtual void onInterstitialReady() = 0;
  virtual void onInterstitialClose() = 0;
  virtual bool rewardedVideoReady() const = 0;
  virtual void SetRewardedVideoReady(bool value) = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo(const std::string& where, int maxLevel) = 0;
  virtual void OnRewardedVideoCheck() = 0;
};

}  // namespace TMediation
