// The mediation layer over the test ad network: start-up, back-off, the
// rewarded-video outcomes with the backup interstitial, and what the layer
// does without a configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/game/services/ads/AdsStage.h"

namespace {

using engine::AdKind;
using engine::AdMode;
using engine::AdNetwork;
using TMediation::TMediation_AdapterMAX;
using TMediation::TMediation_AdaptSwitcher;

class Mediation : public AdsStage {};

TEST_F(Mediation, SetupLogsTheAdUnitsWithoutTheKeyAndStartsTheSdk) {
  TMediation_AdaptSwitcher::SetupMAX(true);
  EXPECT_EQ(Count("[MAX setup] MaxSdkKey  InterstitialAdUnitId inter-1 RewardedAdUnitId video-1 "
                  "RewardedInterstitialAdUnitId rinter-1 BannerAdUnitId banner-1 MRecAdUnitId mrec-1"),
            1);
  EXPECT_TRUE(TMediation_AdaptSwitcher::enableLogData4Game);
  EXPECT_EQ(TMediation_AdaptSwitcher::MaxSdkKey, kKey);
  TMediation_AdapterMAX* max = Max();
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->gameObject()->name, "[TMediation] MAX");
  EXPECT_TRUE(max->gameObject()->IsKeptOnLoad());
  EXPECT_EQ(max->RewardedAdUnitId, "video-1");
  EXPECT_TRUE(max->isShowInterBackupForVideoNotAvailable());
  for (const engine::LogLine& l : engine::Log::Captured())
    EXPECT_EQ(l.text.find(kKey), std::string::npos) << l.text;
}

// Nothing loads before the SDK reports that it is initialised; then both
// kinds load and the banner is made, and its load sets bannerReady.
TEST_F(Mediation, StartUpChainWaitsForTheInitialisedEvent) {
  TMediation_AdaptSwitcher::SetupMAX(true);
  EXPECT_FALSE(AdNetwork::IsInitialized());  // the answer comes later, never inside Init
  int frames = 0;
  while (!AdNetwork::IsInitialized() && frames < 600) {
    EXPECT_EQ(AdNetwork::Stats().interstitialLoads + AdNetwork::Stats().rewardedLoads, 0);
    Step();
    ++frames;
  }
  ASSERT_TRUE(AdNetwork::IsInitialized());
  EXPECT_EQ(AdNetwork::Stats().interstitialLoads, 1);
  EXPECT_EQ(AdNetwork::Stats().rewardedLoads, 1);
  const int init = IndexOf("[MaxAdapter] InitComplete");
  const int ready = IndexOf("MAX SDK Initialized");
  ASSERT_GE(init, 0);
  ASSERT_GE(ready, 0);
  EXPECT_LT(init, ready);
  EXPECT_GT(Lines("MAX SDK Initialized")[0].frame, Lines("[MaxAdapter] InitComplete")[0].frame);
  EXPECT_LT(ready, IndexOf("[MAX] Load Interstitial video"));
  EXPECT_EQ(engine::Log::CapturedErrors("[MAX] Load Reward video"), 1);
  EXPECT_FALSE(Max()->bannerReady());
  StepSeconds(0.6f);
  EXPECT_TRUE(Max()->bannerReady());
  EXPECT_TRUE(TMediation_AdaptSwitcher::IsBannerReady());
  EXPECT_EQ(Count("Interstitial loaded"), 1);
  EXPECT_EQ(Count("Rewarded ad loaded"), 1);
  EXPECT_TRUE(TMediation_AdaptSwitcher::IsInterstitialReady());
  EXPECT_TRUE(TMediation_AdaptSwitcher::IsRewardedVideoReady());
}

TEST_F(Mediation, RetryDelayDoublesUpTo64Seconds) {
  const std::vector<float> expected = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < static_cast<int>(expected.size()); ++n)
    EXPECT_EQ(TMediation_AdapterMAX::RetryDelaySeconds(n), expected[n]) << n;
  EXPECT_EQ(TMediation_AdapterMAX::RetryDelaySeconds(1000), 64);
}

// Seconds between consecutive log lines with this text.
std::vector<int> GapsInSeconds(const std::vector<engine::LogLine>& lines) {
  std::vector<int> gaps;
  for (size_t i = 1; i < lines.size(); ++i)
    gaps.push_back(static_cast<int>((lines[i].frame - lines[i - 1].frame) / 60.0 + 0.5));
  return gaps;
}

// Failed loads are retried after 2, 4, 8, 16, 32, 64 and again 64 seconds,
// for both kinds on their own counters; one load that succeeds starts the
// sequence over at 2 seconds for its kind only.
TEST_F(Mediation, FailedLoadsBackOffAndALoadResetsItsOwnKind) {
  Network(AdMode::NoFill, 0);
  TMediation_AdaptSwitcher::SetupMAX(true);
  StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const std::vector<int> sequence = {2, 4, 8, 16, 32, 64, 64};
  for (const char* line : {"[MAX] Load Interstitial video", "[MAX] Load Reward video"}) {
    std::vector<int> gaps = GapsInSeconds(Lines(line));
    ASSERT_GE(gaps.size(), sequence.size()) << line;
    gaps.resize(sequence.size());
    EXPECT_EQ(gaps, sequence) << line;
  }
  EXPECT_EQ(Count("Interstitial failed to load with error code: 204"), 8);
  EXPECT_EQ(Max()->interstitialRetryAttempt, 8);
  EXPECT_EQ(Max()->rewardedRetryAttempt, 8);

  // The interstitial fills once: its counter resets, the video's does not.
  Network(AdMode::Fill, 0);
  StepSeconds(65);
  EXPECT_EQ(Max()->interstitialRetryAttempt, 0);
  EXPECT_EQ(Max()->rewardedRetryAttempt, 0);  // it too filled on its next try
  Network(AdMode::NoFill, 0);
  engine::Log::StartCapture();
  TMediation_AdaptSwitcher::ShowInterstitial("win", 0);  // shown and closed: the next load fails
  StepSeconds(3.5f + 2.2f);
  EXPECT_EQ(Max()->interstitialRetryAttempt, 2);
  EXPECT_EQ(GapsInSeconds(Lines("[MAX] Load Interstitial video")), std::vector<int>{2});
  EXPECT_EQ(Max()->rewardedRetryAttempt, 0);
  EXPECT_EQ(Count("[MAX] Load Reward video"), 0);
}

// One rewarded request and what the caller hears, for each way it can go.
TEST_F(Mediation, RewardedOutcomes) {
  struct Case {
    const char* what;
    AdMode mode;
    bool video, interstitial;  // loaded before the request
    int success, fail;         // callbacks after the ad is over
    bool backupMessage;        // "Show Interstitial backup ..." logged
    AdKind onScreen;           // right after the request
  };
  const Case cases[] = {
      {"video ready", AdMode::Fill, true, true, 1, 0, false, AdKind::Rewarded},
      {"only an interstitial", AdMode::Fill, false, true, 1, 0, true, AdKind::Interstitial},
      {"neither", AdMode::Fill, false, false, 0, 1, true, AdKind::None},
      {"closed early", AdMode::CloseEarly, true, true, 0, 1, false, AdKind::Rewarded},
      {"reward after close", AdMode::RewardAfterClose, true, true, 1, 1, false, AdKind::Rewarded},
      {"display failure", AdMode::FailShow, true, true, 0, 0, false, AdKind::None},
      {"backup fails to display", AdMode::FailShow, false, true, 0, 1, true, AdKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    Network(c.mode);
    engine::Log::StartCapture();
    TMediation_AdapterMAX* max = SetUpAndLoad();
    ASSERT_NE(max, nullptr);
    // Use up what the case says is missing; nothing reloads meanwhile.
    Network(AdMode::NoFill, 1000);
    if (!c.video) {
      AdNetwork::ShowRewardedAd(max->RewardedAdUnitId);
      AdNetwork::CloseShowingAd();
    }
    if (!c.interstitial) {
      AdNetwork::ShowInterstitial(max->InterstitialAdUnitId);
      AdNetwork::CloseShowingAd();
    }
    Step(2);
    Network(c.mode, 1000);
    ASSERT_EQ(TMediation_AdaptSwitcher::IsRewardedVideoReady(), c.video);
    ASSERT_EQ(TMediation_AdaptSwitcher::IsInterstitialReady(), c.interstitial);

    int success = 0, fail = 0;
    std::vector<std::string> order;
    TMediation_AdaptSwitcher::ShowRewardedVideo(
        [&] {
          ++success;
          order.push_back("success");
        },
        [&] {
          ++fail;
          order.push_back("fail");
        },
        "use_hint", 0);
    EXPECT_EQ(AdNetwork::Showing(), c.onScreen);
    if (!c.video && !c.interstitial) {
      EXPECT_EQ(fail, 1);  // at once, before the request returns
    }
    StepSeconds(7);
    EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(fail, c.fail);
    EXPECT_EQ(Count("Show Interstitial backup for rewarded video not available"), c.backupMessage ? 1 : 0);
    EXPECT_FALSE(max->isApplyInterBackupForVideo);
    if (c.mode == AdMode::RewardAfterClose) {
      EXPECT_EQ(order, (std::vector<std::string>{"fail", "success"}));
    }
    if (c.video && c.mode == AdMode::Fill) {
      EXPECT_EQ(Count("Show Interstitial"), 0);  // a ready video wins over a ready interstitial
      EXPECT_LT(IndexOf("Rewarded ad received reward"), IndexOf("Rewarded ad dismissed"));
      EXPECT_EQ(Count("Invoke onRewardedSuccess"), 1);
    }
    if (c.onScreen == AdKind::Interstitial) {
      EXPECT_EQ(Count("onRewardedVideoSuccess Invoke"), 1);
    }
  }
}

// A backup interstitial that never showed leaves nothing armed: a later,
// unrelated interstitial pays out nothing.
TEST_F(Mediation, AFailedBackupDoesNotPayOutALaterInterstitial) {
  TMediation_AdapterMAX* max = SetUpAndLoad();
  Network(AdMode::FailShow, 0.5f);
  AdNetwork::ShowRewardedAd(max->RewardedAdUnitId);  // fails to display: no video left
  Step(2);
  int success = 0, fail = 0;
  TMediation_AdaptSwitcher::ShowRewardedVideo([&] { ++success; }, [&] { ++fail; }, "use_hint", 0);
  EXPECT_TRUE(max->isApplyInterBackupForVideo);
  Step(2);
  EXPECT_FALSE(max->isApplyInterBackupForVideo);
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(Count("Interstitial failed to display with error code: -4205"), 1);

  Network(AdMode::Fill, 0.5f);
  StepSeconds(1);
  ASSERT_TRUE(max->interstitialReady());
  TMediation_AdaptSwitcher::ShowInterstitial("win", 0);
  StepSeconds(4);
  EXPECT_EQ(Count("Interstitial dismissed"), 1);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(fail, 1);
}

// The stored callbacks are the latest request's: an event about the first
// request's video runs the second pair.
TEST_F(Mediation, ASecondRequestReplacesTheCallbacks) {
  SetUpAndLoad();
  int first = 0, second = 0, secondFail = 0;
  TMediation_AdaptSwitcher::ShowRewardedVideo([&] { ++first; }, [&] { ++first; }, "use_hint", 0);
  ASSERT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  StepSeconds(1);
  TMediation_AdaptSwitcher::ShowRewardedVideo([&] { ++second; }, [&] { ++secondFail; }, "use_hint", 0);
  StepSeconds(6);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Its backup interstitial could not show over the first video, so its
  // failure ran too.
  EXPECT_EQ(secondFail, 1);
}

TEST_F(Mediation, InterstitialWithNothingLoadedDoesNothingAtAll) {
  Network(AdMode::NoFill, 1000);  // nothing will have loaded
  TMediation_AdaptSwitcher::SetupMAX(true);
  const size_t lines = engine::Log::Captured().size();
  const int loads = AdNetwork::Stats().interstitialLoads;
  TMediation_AdaptSwitcher::ShowInterstitial("win", 0);
  Step();
  EXPECT_EQ(engine::Log::Captured().size(), lines);
  EXPECT_EQ(AdNetwork::Stats().interstitialLoads, loads);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
}

// Without a usable configuration there is no adapter, one error line, and
// every request is a safe no-op; a rewarded request fails at once.
TEST_F(Mediation, WithoutAConfigurationEveryRequestIsASafeNoOp) {
  struct Case {
    const char* what;
    bool missing;
    std::string text;
  };
  const Case cases[] = {
      {"missing", true, ""}, {"not JSON", false, "{\"max\": "}, {"an array", false, "[1, 2]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    missing = c.missing;
    config = c.text;
    TMediation_AdaptSwitcher::SetupMAX(true);
    EXPECT_EQ(TMediation_AdaptSwitcher::Adapter(), nullptr);
    EXPECT_EQ(engine::Log::CapturedErrors(), 1);
    EXPECT_FALSE(TMediation_AdaptSwitcher::IsBannerReady());
    EXPECT_FALSE(TMediation_AdaptSwitcher::IsInterstitialReady());
    EXPECT_FALSE(TMediation_AdaptSwitcher::IsRewardedVideoReady());
    TMediation_AdaptSwitcher::ShowBanner();
    TMediation_AdaptSwitcher::HideBanner();
    TMediation_AdaptSwitcher::LoadBanner();
    TMediation_AdaptSwitcher::LoadInterstitial();
    TMediation_AdaptSwitcher::LoadRewardedVideo();
    TMediation_AdaptSwitcher::ShowInterstitial("win", 0);
    int fail = 0;
    TMediation_AdaptSwitcher::ShowRewardedVideo([] { ADD_FAILURE() << "success without an adapter"; },
                                                [&] { ++fail; }, "use_hint", 0);
    EXPECT_EQ(fail, 1);
    StepSeconds(2);
    EXPECT_EQ(AdNetwork::Stats().interstitialLoads, 0);
    EXPECT_EQ(engine::Log::CapturedErrors(), 1);
  }
}

TEST_F(Mediation, MissingKeysReadAsEmptyWithOneLineNamingThem) {
  config = R"({"tmediationVersion":"v2.6","max":{"MaxSdkKey":"k-0123456789abc","BannerAdUnitId":7}})";
  TMediation_AdaptSwitcher::SetupMAX(true);
  ASSERT_NE(Max(), nullptr);
  ASSERT_EQ(engine::Log::CapturedErrors(), 1);
  const std::string line = engine::Log::Captured().front().text;
  for (const char* key : {"enableLogData4Game", "ironsource", "max.InterstitialAdUnitId",
                          "max.BannerAdUnitId", "max.MRecAdUnitId"})
    EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
  EXPECT_EQ(line.find("k-0123456789abc"), std::string::npos);
  EXPECT_EQ(Max()->InterstitialAdUnitId, "");
  EXPECT_EQ(Max()->BannerAdUnitId, "");
  EXPECT_FALSE(TMediation_AdaptSwitcher::enableLogData4Game);
}

}  // namespace
