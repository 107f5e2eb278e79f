#pragma once
// AdController is the scene component the screens ask for ads: an
// interstitial at a named placement ("win") and a rewarded video at a named
// placement ("use_hint") with a success and a failure callback. It starts
// the mediation layer when it is made and shows the banner once it is
// ready. Lives on the main scene and survives scene loads; reached through
// Ins, and a second one removes its own object. Callers test Ins before
// use: without an ad controller the hint is given at once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

class AdController : public engine::Component {
 public:
  static inline AdController* Ins = nullptr;

  // Asks for an interstitial; nothing happens when none is ready.
  void ShowFull(const std::string& where);
  // Asks for a rewarded video: OnComplete after the reward was earned (or
  // after an interstitial shown in its place was closed), OnNotComplete when
  // nothing could be shown or the video was closed early.
  void ShowRewardedVideo(const std::string& where, std::function<void()> OnComplete,
                         std::function<void()> OnNotComplete);
  // Shows the banner in the first frame it is ready; called once, on start.
  void ShowBanner();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  uint64_t bannerRoutine_ = 0;
};
