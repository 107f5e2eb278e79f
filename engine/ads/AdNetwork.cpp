/*
 * Simulates an ad SDK on one shared state and a queue of delayed closures. Public calls change
 * that state at once, but their events are raised from closures that Later queues and Tick runs.
 * TestAdScreen calls Tick once a frame, and Later makes sure that screen exists, so queued answers
 * get run. A full-screen ad goes from load to ready to shown; AdvanceOnScreen then times it,
 * rewards it and closes it as the mode demands. Configure should come before the loads it is to
 * affect, because a load's outcome and latency are fixed when it is requested.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "engine/ads/TestAdScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A unit goes Idle, Loading, Ready and back to Idle when shown; a failed load returns it to Idle,
// so it can be requested again.
enum class SlotState { Idle, Loading, Ready };

// An answer waiting for the clock to reach `due`. `seq` breaks ties in queueing order and tells
// Tick which entries were queued before it began.
struct Pending {
  double due;
  uint64_t seq;
  std::function<void()> run;
};

struct OnScreen {
  AdKind kind = AdKind::None;
  std::string unit;
  float seconds = 0;
  bool rewarded = false;
};

// The strip is visible when created, loaded and shown all hold, so showing may come before the
// load finishes.
struct BannerState {
  std::string unit;
  bool created = false;
  bool loaded = false;
  bool shown = false;
  Color background = Color::Clear();
};

struct NetworkState {
  AdNetworkSettings settings;
  std::mt19937_64 random{1};
  std::string sdkKey;
  bool initializing = false;
  bool initialized = false;
  BannerState banner;
  std::map<std::string, SlotState> interstitials;
  std::map<std::string, SlotState> rewarded;
  OnScreen onScreen;
  AdNetworkStats stats;
  std::vector<Pending> pending;
  double clock = 0;
  uint64_t nextSeq = 0;
};

// Reset assigns into this one object and never replaces it, so references to it or to its maps
// stay valid in queued closures.
NetworkState& State() {
  static NetworkState state;
  return state;
}

AdNetworkEvents& TheEvents() {
  static AdNetworkEvents events;
  return events;
}

// Runs `run` `delay` seconds from now, in a later frame's update phase.
void Later(float delay, std::function<void()> run) {
  NetworkState& s = State();
  // The screen's Update is what drives Tick; without it the queue would never drain.
  TestAdScreen::Ensure();
  s.pending.push_back({s.clock + std::max(0.f, delay), s.nextSeq++, std::move(run)});
}

bool LoadFails() {
  NetworkState& s = State();
  switch (s.settings.mode) {
    case AdMode::NoFill:
      return true;
    case AdMode::Flaky: {
      // The top 53 bits scaled by 2^-53 give a value in [0, 1), so a share of 0 never fails and a
      // share of 1 always does.
      const double u = static_cast<double>(s.random() >> 11) * 0x1.0p-53;
      return u < s.settings.flakyFailShare;
    }
    default:
      return false;
  }
}

void LoadBannerNow() {
  NetworkState& s = State();
  const std::string unit = s.banner.unit;
  // Drawn at request time, so in Flaky mode the random stream follows the order of requests, not
  // of answers.
  const bool fails = LoadFails();
  Later(s.settings.loadLatency, [unit, fails] {
    NetworkState& st = State();
    // The banner may have been reset or switched to another unit during the latency; its old
    // answer is then dropped.
    if (!st.banner.created || st.banner.unit != unit) return;
    if (fails) {
      st.banner.loaded = false;
      TheEvents().BannerLoadFailed.Raise(unit, kErrorNoFill);
      // The SDK keeps trying by itself.
      Later(st.settings.bannerRetrySeconds, [] {
        if (State().banner.created && !State().banner.loaded) LoadBannerNow();
      });
      return;
    }
    st.banner.loaded = true;
    TheEvents().BannerLoaded.Raise(unit);
  });
}

// One load of a full-screen ad; the answer comes after the latency.
void LoadSlot(std::map<std::string, SlotState>& slots, const std::string& unit, bool rewarded) {
  NetworkState& s = State();
  AdNetworkEvents& e = TheEvents();
  if (!s.initialized) {
    // The slot is left untouched, so the same unit can load normally once the SDK is up. Even this
    // refusal waits for a later tick.
    Later(0, [unit, rewarded, &e] {
      if (rewarded)
        e.RewardedLoadFailed.Raise(unit, kErrorNotInitialized);
      else
        e.InterstitialLoadFailed.Raise(unit, kErrorNotInitialized);
    });
    return;
  }
  SlotState& slot = slots[unit];
  // A repeated request raises no event of its own; while loading, the caller gets the first
  // request's answer.
  if (slot != SlotState::Idle) return;  // one load at a time; a loaded ad stays
  slot = SlotState::Loading;
  const bool fails = LoadFails();
  Later(s.settings.loadLatency, [&slots, unit, rewarded, fails, &e] {
    SlotState& sl = slots[unit];
    if (sl != SlotState::Loading) return;  // reset meanwhile
    sl = fails ? SlotState::Idle : SlotState::Ready;
    if (rewarded) {
      if (fails)
        e.RewardedLoadFailed.Raise(unit, kErrorNoFill);
      else
        e.RewardedLoaded.Raise(unit);
    } else {
      if (fails)
        e.InterstitialLoadFailed.Raise(unit, kErrorNoFill);
      else
        e.InterstitialLoaded.Raise(unit);
    }
  });
}

void RaiseDisplayFailed(AdKind kind, const std::string& unit, int code) {
  Later(0, [kind, unit, code] {
    if (kind == AdKind::Rewarded)
      TheEvents().RewardedDisplayFailed.Raise(unit, code);
    else
      TheEvents().InterstitialDisplayFailed.Raise(unit, code);
  });
}

void Show(AdKind kind, std::map<std::string, SlotState>& slots, const std::string& unit) {
  NetworkState& s = State();
  SlotState& slot = slots[unit];
  // Checked before the slot is used, so an ad refused because another is up stays Ready for a
  // later try.
  if (s.onScreen.kind != AdKind::None) {
    RaiseDisplayFailed(kind, unit, kErrorAlreadyShowing);
    return;
  }
  if (slot != SlotState::Ready) {
    RaiseDisplayFailed(kind, unit, kErrorNotReady);
    return;
  }
  slot = SlotState::Idle;  // a shown ad is used up
  // The slot is already Idle here, so a failed display costs the loaded ad and the caller must
  // load again.
  if (s.settings.mode == AdMode::FailShow) {
    RaiseDisplayFailed(kind, unit, kErrorDisplayFailed);
    return;
  }
  // Success raises no event; callers see it through Showing and, later, the hidden event.
  s.onScreen = {kind, unit, 0, false};
  if (kind == AdKind::Rewarded)
    ++s.stats.rewardedShows;
  else
    ++s.stats.interstitialShows;
  TestAdScreen::Ensure();
}

// Takes the ad off the screen; its hidden event follows in the next frame.
void CloseNow() {
  NetworkState& s = State();
  // Copied because the next step clears the shared record, while the queued event still needs the
  // kind and unit. Clearing at once also makes a second close do nothing and frees the screen for
  // another ad.
  const OnScreen ad = s.onScreen;
  if (ad.kind == AdKind::None) return;
  s.onScreen = {};
  Later(0, [ad] {
    if (ad.kind == AdKind::Rewarded)
      TheEvents().RewardedHidden.Raise(ad.unit);
    else
      TheEvents().InterstitialHidden.Raise(ad.unit);
  });
}

void GrantReward(const std::string& unit) {
  Later(0, [unit] { TheEvents().RewardedReceivedReward.Raise(unit, AdReward{}); });
}

// The clock of the ad on screen: when it ends, rewards and closes.
void AdvanceOnScreen(float dt) {
  NetworkState& s = State();
  OnScreen& ad = s.onScreen;
  if (ad.kind == AdKind::None) return;
  ad.seconds += dt;
  const AdNetworkSettings& cfg = s.settings;
  if (ad.kind == AdKind::Interstitial) {
    if (cfg.autoClose && ad.seconds >= cfg.interstitialSeconds) CloseNow();
    return;
  }
  // Closes at 40% of the length, 2 s of the default 5, whatever autoClose says, and never reaches
  // the reward below.
  if (cfg.mode == AdMode::CloseEarly) {
    if (ad.seconds >= cfg.rewardedSeconds * 0.4f) CloseNow();
    return;
  }
  // The flag makes the reward a one-off while the end card stays up.
  if (!ad.rewarded && ad.seconds >= cfg.rewardedSeconds) {
    ad.rewarded = true;
    if (cfg.mode == AdMode::RewardAfterClose) {
      // Copied first: `ad` refers to the shared record, which CloseNow empties. CloseNow also
      // queues its event first, and with equal due times the lower seq puts hidden ahead of the
      // reward.
      const std::string unit = ad.unit;
      CloseNow();
      GrantReward(unit);
      return;
    }
    GrantReward(ad.unit);
  }
  // A moment on the end card, then it closes (headless and tests).
  if (ad.rewarded && cfg.autoClose && ad.seconds >= cfg.rewardedSeconds + 0.5f) CloseNow();
}

}  // namespace

void AdNetwork::Configure(const AdNetworkSettings& settings) {
  NetworkState& s = State();
  s.settings = settings;
  s.random.seed(settings.seed);
}

const AdNetworkSettings& AdNetwork::Settings() { return State().settings; }

// Compares with ModeName, so both directions share one set of names. An unknown name returns false
// and leaves `out` as it was.
bool AdNetwork::ParseMode(const std::string& name, AdMode& out) {
  for (AdMode m : {AdMode::Fill, AdMode::NoFill, AdMode::Flaky, AdMode::FailShow, AdMode::CloseEarly,
                   AdMode::RewardAfterClose})
    if (name == ModeName(m)) {
      out = m;
      return true;
    }
  return false;
}

const char* AdNetwork::ModeName(AdMode mode) {
  switch (mode) {
    case AdMode::Fill:
      return "fill";
    case AdMode::NoFill:
      return "nofill";
    case AdMode::Flaky:
      return "flaky";
    case AdMode::FailShow:
      return "fail-show";
    case AdMode::CloseEarly:
      return "close-early";
    case AdMode::RewardAfterClose:
      return "reward-after-close";
  }
  return "fill";
}

void AdNetwork::Reset() {
  NetworkState& s = State();
  // Saved by value because the assignment below overwrites the whole state. Reseeding then makes
  // Flaky mode repeat its sequence from the start.
  const AdNetworkSettings settings = s.settings;
  const double clock = s.clock;
  s = NetworkState{};
  s.settings = settings;
  s.random.seed(settings.seed);
  s.clock = clock;
  // Drops all subscribers, so listeners have to subscribe again after a reset.
  TheEvents() = AdNetworkEvents{};
}

AdNetworkEvents& AdNetwork::Events() { return TheEvents(); }

void AdNetwork::SetSdkKey(const std::string& key) { State().sdkKey = key; }

bool AdNetwork::HasSdkKey() { return !State().sdkKey.empty(); }

void AdNetwork::InitializeSdk() {
  NetworkState& s = State();
  // Repeated calls do nothing, so SdkInitialized is raised once until a reset.
  if (s.initialized || s.initializing) return;
  // A missing key is only logged; start-up goes on and still succeeds.
  if (s.sdkKey.empty()) Log::Error("[TestAdNetwork] initialising without an SDK key");
  s.initializing = true;
  Later(s.settings.loadLatency, [] {
    NetworkState& st = State();
    st.initializing = false;
    st.initialized = true;
    TheEvents().SdkInitialized.Raise();
  });
}

bool AdNetwork::IsInitialized() { return State().initialized; }

void AdNetwork::CreateBanner(const std::string& adUnit, BannerPosition) {
  BannerState& b = State().banner;
  if (b.created && b.unit == adUnit) return;
  // A new unit replaces the old banner and must be shown again, but it inherits the background
  // colour.
  b = BannerState{adUnit, true, false, false, b.background};
  LoadBannerNow();
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
  BannerState& b = State().banner;
  // A colour for a unit other than the current one is ignored, so create the banner first.
  if (b.unit == adUnit) b.background = color;
}

void AdNetwork::ShowBanner(const std::string& adUnit) {
  NetworkState& s = State();
  // Counts calls, even those for a unit that is not the current banner.
  ++s.stats.bannerShows;
  if (s.banner.created && s.banner.unit == adUnit) s.banner.shown = true;
  TestAdScreen::Ensure();
}

void AdNetwork::HideBanner(const std::string& adUnit) {
  BannerState& b = State().banner;
  if (b.unit == adUnit) b.shown = false;
}

bool AdNetwork::IsBannerVisible() {
  const BannerState& b = State().banner;
  return b.created && b.loaded && b.shown;
}

Color AdNetwork::BannerBackgroundColor() { return State().banner.background; }

bool AdNetwork::IsInterstitialReady(const std::string& adUnit) {
  const auto& slots = State().interstitials;
  // Looked up with find, so asking about an unknown unit adds no slot.
  const auto it = slots.find(adUnit);
  return it != slots.end() && it->second == SlotState::Ready;
}

void AdNetwork::LoadInterstitial(const std::string& adUnit) {
  ++State().stats.interstitialLoads;
  LoadSlot(State().interstitials, adUnit, false);
}

void AdNetwork::ShowInterstitial(const std::string& adUnit) {
  Show(AdKind::Interstitial, State().interstitials, adUnit);
}

bool AdNetwork::IsRewardedAdReady(const std::string& adUnit) {
  const auto& slots = State().rewarded;
  const auto it = slots.find(adUnit);
  return it != slots.end() && it->second == SlotState::Ready;
}

void AdNetwork::LoadRewardedAd(const std::string& adUnit) {
  ++State().stats.rewardedLoads;
  LoadSlot(State().rewarded, adUnit, true);
}

void AdNetwork::ShowRewardedAd(const std::string& adUnit) {
  Show(AdKind::Rewarded, State().rewarded, adUnit);
}

AdKind AdNetwork::Showing() { return State().onScreen.kind; }

float AdNetwork::ShowingSeconds() { return State().onScreen.seconds; }

bool AdNetwork::RewardGranted() { return State().onScreen.rewarded; }

void AdNetwork::CloseShowingAd() { CloseNow(); }

const AdNetworkStats& AdNetwork::Stats() { return State().stats; }

int AdNetwork::PendingCount() { return static_cast<int>(State().pending.size()); }

void AdNetwork::Tick(float deltaTime) {
  NetworkState& s = State();
  s.clock += std::max(0.f, deltaTime);
  // Only answers queued before this tick run now; what they queue waits
  // for a later frame.
  const uint64_t before = s.nextSeq;
  // Moved out before running, because handlers may queue more and reallocate `pending` during the
  // loop.
  std::vector<Pending> due;
  std::erase_if(s.pending, [&](Pending& p) {
    // The small tolerance keeps rounding in the summed clock from delaying an answer by a frame.
    if (p.seq >= before || p.due > s.clock + 1e-9) return false;
    due.push_back(std::move(p));
    return true;
  });
  // The queue is in request order, not due order: a 10 s banner retry may sit ahead of a 0.5 s
  // load.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (Pending& p : due) p.run();
  // Runs after the answers, so an ad shown by a handler gets this frame's time too, and a close
  // here is announced next tick.
  AdvanceOnScreen(deltaTime);
}

}  // namespace engine
