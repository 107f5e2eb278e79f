#pragma once
// AdController is the scene component the screens ask for ads: an
// interstitial at a named placement ("win") and a rewarded video at a named
// placement ("use_hint") with a success and a failure callback. It starts
// the mediation layer when it is made and shows the banner once it is
// ready. Lives on the main scene and survives scene loads; reached through
// Ins, and a second one removes its own object. Callers test Ins before
// use: without an ad controller the hint is given at once. Interstitials
// follow the pacing the mediation configuration sets.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/ads/InterstitialPacing.h"

class AdController : public engine::Component {
 public:
  static inline AdController* Ins = nullptr;

  // Asks for an interstitial after level `level` (0: no level, only the time
  // limit applies). Nothing happens when none is ready or the pacing holds
  // it back; true when one was shown.
  bool ShowFull(const std::string& where, int level = 0);
  // Asks for a rewarded video: OnComplete after the reward was earned (or
  // after an interstitial shown in its place was closed), OnNotComplete when
  // nothing could be shown or the video was closed early.
  void ShowRewardedVideo(const std::string& where, std::function<void()> OnComplete,
                         std::function<void()> OnNotComplete);
  // Shows the banner in the first frame it is ready and not held back;
  // called once, on start.
  void ShowBanner();
  // While set, a ready banner waits: the loading screen holds it so that it
  // does not move when the strip below it is taken.
  static inline bool holdBanner = false;

  // True when a rewarded request would show something now: a video, or an
  // interstitial standing in for one.
  static bool AnyVideoReady();
  // True while an interstitial or a rewarded video covers the game.
  static bool FullScreenShowing();

  const InterstitialPacing& pacing() const { return pacing_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  uint64_t bannerRoutine_ = 0;
  InterstitialPacing pacing_;
};
