#pragma once
// AdNetwork: the test ad network that stands in for an ad-mediation SDK. It
// offers the operations a mediation adapter calls (SDK key and start-up, a
// banner, interstitials and rewarded videos) and answers through events,
// always later: every event is raised in a frame's update phase, never from
// inside the call that caused it, as a real SDK answers from its own thread
// hop. How it behaves (fill, failures, how the player acts) is set by
// Configure, from --ads or a test. Its ads are drawn by TestAdScreen over
// the game; headless runs close them by themselves.
//
// The SDK key is kept, never written anywhere.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

enum class AdMode {
  Fill,              // every load succeeds after the latency
  NoFill,            // every load fails with kErrorNoFill
  Flaky,             // a seeded share of loads fail
  FailShow,          // loads succeed, every display fails
  CloseEarly,        // the player closes each rewarded video before its reward
  RewardAfterClose,  // the hidden event of a rewarded video comes before its reward
};

struct AdNetworkSettings {
  AdMode mode = AdMode::Fill;
  float loadLatency = 0.5f;         // seconds from a load request to its answer
  float interstitialSeconds = 3.f;  // an interstitial on screen before it closes by itself
  float rewardedSeconds = 5.f;      // a rewarded video's length, to its reward
  float bannerRetrySeconds = 10.f;  // a banner that failed to load tries again
  float flakyFailShare = 0.5f;      // share of loads that fail in Flaky mode
  uint64_t seed = 1;                // Flaky mode's stream
  // Ads close by themselves after their time (headless runs and tests);
  // false: the player closes them with their close button (windowed runs).
  bool autoClose = true;
};

enum class AdKind { None, Interstitial, Rewarded };
enum class BannerPosition { BottomCenter };

struct AdReward {
  std::string label = "coins";
  int amount = 1;
};

// Error codes the network reports.
constexpr int kErrorNoFill = 204;
constexpr int kErrorNotInitialized = -5001;
constexpr int kErrorAlreadyShowing = -23;
constexpr int kErrorNotReady = -24;
constexpr int kErrorDisplayFailed = -4205;

// The events, each with the ad unit it concerns.
struct AdNetworkEvents {
  Event<> SdkInitialized;
  Event<const std::string&> BannerLoaded;
  Event<const std::string&, int> BannerLoadFailed;
  Event<const std::string&> InterstitialLoaded;
  Event<const std::string&, int> InterstitialLoadFailed;
  Event<const std::string&, int> InterstitialDisplayFailed;
  Event<const std::string&> InterstitialHidden;
  Event<const std::string&> RewardedLoaded;
  Event<const std::string&, int> RewardedLoadFailed;
  Event<const std::string&, int> RewardedDisplayFailed;
  Event<const std::string&> RewardedHidden;
  Event<const std::string&, const AdReward&> RewardedReceivedReward;
};

// What happened so far, for tests and the log of a run.
struct AdNetworkStats {
  int interstitialLoads = 0;
  int rewardedLoads = 0;
  int interstitialShows = 0;  // on screen
  int rewardedShows = 0;
  int bannerShows = 0;  // ShowBanner calls
};

class AdNetwork {
 public:
  // Behaviour; also restarts Flaky mode's random stream.
  static void Configure(const AdNetworkSettings& settings);
  static const AdNetworkSettings& Settings();
  // "fill", "nofill", "flaky", "fail-show", "close-early", "reward-after-close".
  static bool ParseMode(const std::string& name, AdMode& out);
  static const char* ModeName(AdMode mode);
  // Forgets the SDK's state, loaded ads, pending answers and subscribers, as
  // a fresh process has it; the settings stay. The scene clearing does it too.
  static void Reset();

  static AdNetworkEvents& Events();

  // ---- SDK ----
  static void SetSdkKey(const std::string& key);
  static bool HasSdkKey();
  static void InitializeSdk();
  static bool IsInitialized();

  // ---- Banner ----
  static void CreateBanner(const std::string& adUnit, BannerPosition position);
  static void SetBannerBackgroundColor(const std::string& adUnit, Color color);
  static void ShowBanner(const std::string& adUnit);
  static void HideBanner(const std::string& adUnit);
  // Loaded and shown: the strip is on screen.
  static bool IsBannerVisible();
  static Color BannerBackgroundColor();

  // ---- Interstitials and rewarded videos ----
  static bool IsInterstitialReady(const std::string& adUnit);
  static void LoadInterstitial(const std::string& adUnit);
  static void ShowInterstitial(const std::string& adUnit);
  static bool IsRewardedAdReady(const std::string& adUnit);
  static void LoadRewardedAd(const std::string& adUnit);
  static void ShowRewardedAd(const std::string& adUnit);

  // ---- The ad on screen ----
  static AdKind Showing();
  static float ShowingSeconds();  // how long it has been up
  static bool RewardGranted();    // the rewarded video on screen reached its reward
  // The player's close button: ends the ad on screen (a rewarded video
  // before its end closes without the reward).
  static void CloseShowingAd();

  static const AdNetworkStats& Stats();
  // Answers and timers not yet due.
  static int PendingCount();

  // Runs the answers that are due and the ad on screen's clock; the
  // network's screen object calls it once a frame.
  static void Tick(float deltaTime);
};

}  // namespace engine
