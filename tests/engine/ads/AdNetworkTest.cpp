// The test ad network answers later, never inside the call, and its ads
// close by themselves or by the player's close button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

// Resets the engine and the ad settings around each test, because both are reached through static
// calls and would carry over. With zero load latency an answer is due on the next Step.
class AdNetworkStage : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    AdNetworkSettings s;
    s.loadLatency = 0;
    AdNetwork::Configure(s);
  }
  void TearDown() override {
    Engine::Get().Reset();
    AdNetwork::Configure({});
  }
  static void Step(int frames = 1) {
    // One frame is 1/60 s, so Step(60) plays one second.
    for (int i = 0; i < frames; ++i) Engine::Get().Step(1 / 60.f);
  }
  void Start() {
    // Subscribed before the SDK starts, so the count shows that the event comes with the next
    // frame and not inside the call.
    AdNetwork::Events().SdkInitialized.Subscribe([this] { ++initialised; });
    AdNetwork::SetSdkKey("network-key-0123456789");
    AdNetwork::InitializeSdk();
    EXPECT_EQ(initialised, 0);
    Step();
    EXPECT_EQ(initialised, 1);
  }
  int initialised = 0;
};

TEST_F(AdNetworkStage, EveryAnswerComesInALaterFrame) {
  Start();
  int loaded = 0, hidden = 0;
  AdNetwork::Events().InterstitialLoaded.Subscribe([&](const std::string& unit) {
    EXPECT_EQ(unit, "inter");
    ++loaded;
  });
  AdNetwork::Events().InterstitialHidden.Subscribe([&](const std::string&) { ++hidden; });
  AdNetwork::LoadInterstitial("inter");
  // Even at zero latency nothing has arrived yet; the Step below delivers it.
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter"));
  Step();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(AdNetwork::IsInterstitialReady("inter"));
  AdNetwork::ShowInterstitial("inter");
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Interstitial);
  EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter"));  // a shown ad is used up
  AdNetwork::CloseShowingAd();
  EXPECT_EQ(hidden, 0);
  Step();
  EXPECT_EQ(hidden, 1);
}

TEST_F(AdNetworkStage, ModesByName) {
  for (const char* name : {"fill", "nofill", "flaky", "fail-show", "close-early", "reward-after-close"}) {
    // Goes from name to mode and back, so the two directions must agree for each mode.
    AdMode m;
    ASSERT_TRUE(AdNetwork::ParseMode(name, m)) << name;
    EXPECT_STREQ(AdNetwork::ModeName(m), name);
  }
  AdMode m;
  EXPECT_FALSE(AdNetwork::ParseMode("sometimes", m));
}

// A seeded share of loads fail, the same ones for the same seed.
TEST_F(AdNetworkStage, FlakyLoadsFailBySeed) {
  const auto failures = [this](uint64_t seed) {
    // Each call starts from a fresh engine, so the patterns depend on the seed alone. The counter
    // is cleared too, because Start expects it to go from 0 to 1.
    Engine::Get().Reset();
    AdNetworkSettings s;
    s.mode = AdMode::Flaky;
    s.loadLatency = 0;
    s.seed = seed;
    AdNetwork::Configure(s);
    initialised = 0;
    Start();
    std::string pattern;
    AdNetwork::Events().RewardedLoaded.Subscribe([&](const std::string&) { pattern += '+'; });
    AdNetwork::Events().RewardedLoadFailed.Subscribe([&](const std::string&, int code) {
      EXPECT_EQ(code, kErrorNoFill);
      pattern += '-';
    });
    for (int i = 0; i < 40; ++i) {
      AdNetwork::LoadRewardedAd("video");
      Step();
      // Uses up a loaded ad, so the next round loads again instead of finding one ready.
      if (AdNetwork::IsRewardedAdReady("video")) {
        AdNetwork::ShowRewardedAd("video");
        AdNetwork::CloseShowingAd();
        Step();
      }
    }
    return pattern;
  };
  // The 40 loads give a string of plus and minus signs. Equal seeds must match sign for sign, and
  // both signs must occur, or the mode would not be mixed.
  const std::string a = failures(7);
  EXPECT_EQ(a, failures(7));
  EXPECT_NE(a, failures(8));
  EXPECT_NE(a.find('+'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos);
}

// In a window the player closes: the video then ends without its reward
// when closed before the end.
TEST_F(AdNetworkStage, ThePlayerClosingAVideoEarlyEndsItWithoutTheReward) {
  AdNetworkSettings s;
  s.loadLatency = 0;
  // Without this the ad would close by itself, and the test could not choose the moment.
  s.autoClose = false;
  AdNetwork::Configure(s);
  Start();
  int rewards = 0, hidden = 0;
  AdNetwork::Events().RewardedReceivedReward.Subscribe(
      [&](const std::string&, const AdReward&) { ++rewards; });
  AdNetwork::Events().RewardedHidden.Subscribe([&](const std::string&) { ++hidden; });
  AdNetwork::LoadRewardedAd("video");
  Step();
  AdNetwork::ShowRewardedAd("video");
  // Ten seconds, long enough here for the reward to arrive while the ad stays open.
  Step(60 * 10);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Rewarded);  // waits for the player after the reward
  EXPECT_EQ(rewards, 1);
  AdNetwork::CloseShowingAd();
  Step();
  EXPECT_EQ(hidden, 1);

  AdNetwork::LoadRewardedAd("video");
  Step();
  AdNetwork::ShowRewardedAd("video");
  // Only one second in, so this close comes before the reward is earned.
  Step(60);
  AdNetwork::CloseShowingAd();
  // Ten more seconds give a late reward time to appear. The count must stay at 1, from the first
  // video, while hidden rises to 2.
  Step(60 * 10);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 2);
}

}  // namespace
