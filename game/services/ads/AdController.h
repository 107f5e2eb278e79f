#pragma once
// AdController is the scene component the screens ask for ads: an
// interstitial at a named placement ("win") and a rewarded video at a named
// placement ("use_hint") with a success and a failure callback. Lives on the
// main scene and survives scene loads; reached through Ins. Callers test Ins
// before use: without an ad controller the hint is given at once.
//
// Stand-in: the mediation layer behind it is not built yet, so Ins stays
// empty and the requests below do nothing.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class AdController : public engine::Component {
 public:
  static inline AdController* Ins = nullptr;

  // Asks for an interstitial; nothing happens when none is ready.
  void ShowFull(const std::string& where);
  // Asks for a rewarded video: OnComplete after the reward was earned,
  // OnNotComplete when nothing could be shown or the video was closed early.
  void ShowRewardedVideo(const std::string& where, std::function<void()> OnComplete,
                         std::function<void()> OnNotComplete);
};
