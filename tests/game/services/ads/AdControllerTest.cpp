// The ad facade in a scene: it starts the mediation layer, shows the banner
// once it is ready, hands requests on, and refuses a second instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "game/services/ads/AdController.h"
#include "tests/game/services/ads/AdsStage.h"

namespace {

using engine::AdKind;
using engine::AdMode;
using engine::AdNetwork;
using TMediation::TMediation_AdaptSwitcher;

class AdControllerStage : public AdsStage {
 protected:
  // Adding the component is enough to start the layer: the tests find Ins and the adapter set
  // right afterwards, before any frame has run.
  static AdController* Make(const std::string& name) {
    engine::GameObject* g = engine::GameObject::Create(name);
    return g->AddComponent<AdController>();
  }
};

TEST_F(AdControllerStage, ShowsTheBannerInTheFirstFrameItIsReadyAndOnce) {
  AdController* ads = Make("AdController");
  ASSERT_EQ(AdController::Ins, ads);
  EXPECT_TRUE(ads->gameObject()->IsKeptOnLoad());
  EXPECT_EQ(TMediation::TMediation_Adapter::bannerBackgroundColor, (engine::Color{0, 0, 0, 0}));
  ASSERT_NE(TMediation_AdaptSwitcher::Adapter(), nullptr);
  int readyFrame = -1;
  // Five seconds of frames, ten times the half-second load time that AdsStage sets, which leaves
  // many frames after the banner is ready to catch a second show.
  for (int frame = 0; frame < 300; ++frame) {
    Step();
    // Looked at after the step, so the show must already have happened in the very frame in which
    // readiness is first seen.
    if (TMediation_AdaptSwitcher::IsBannerReady() && readyFrame < 0) {
      readyFrame = frame;
      EXPECT_EQ(AdNetwork::Stats().bannerShows, 1);
    }
    if (readyFrame < 0) {
      EXPECT_EQ(AdNetwork::Stats().bannerShows, 0);
    }
  }
  // Without this, a banner that never became ready would pass the checks inside the loop.
  ASSERT_GE(readyFrame, 0);
  EXPECT_EQ(AdNetwork::Stats().bannerShows, 1);
  EXPECT_TRUE(AdNetwork::IsBannerVisible());
  EXPECT_EQ(AdNetwork::BannerBackgroundColor(), (engine::Color{0, 0, 0, 0}));
  EXPECT_GT(engine::Screen::bannerHeight, 0);  // the canvas leaves room for it
}

TEST_F(AdControllerStage, ABannerThatNeverLoadsIsNeverShown) {
  // Set before the controller exists, so that its first load requests already meet a network
  // without ads.
  Network(AdMode::NoFill);
  Make("AdController");
  StepSeconds(30);
  EXPECT_EQ(AdNetwork::Stats().bannerShows, 0);
  EXPECT_EQ(engine::Screen::bannerHeight, 0);
}

TEST_F(AdControllerStage, ASecondControllerRemovesItsOwnObject) {
  AdController* first = Make("AdController");
  // The second controller sits under a parent, which shows whether it removes just its own object
  // or the whole branch.
  engine::GameObject* root = engine::GameObject::Create("Later scene");
  engine::GameObject* child = engine::GameObject::Create("AdController", root->transform());
  child->AddComponent<AdController>();
  Step();
  EXPECT_EQ(AdController::Ins, first);
  EXPECT_EQ(engine::Scene::Active().Find("Later scene/AdController"), nullptr);
  EXPECT_NE(engine::Scene::Active().Find("Later scene"), nullptr);  // its root stays
  EXPECT_EQ(engine::Scene::Active().Find("[TMediation] MAX") != nullptr, true);
  // Counted over the scene's roots, because a name lookup would not reveal a second adapter
  // object.
  int adapters = 0;
  for (const auto& r : engine::Scene::Active().roots())
    if (r->name == "[TMediation] MAX") ++adapters;
  EXPECT_EQ(adapters, 1);
}

TEST_F(AdControllerStage, RequestsGoThroughWithTheirPlacements) {
  AdController* ads = Make("AdController");
  // Covers the SDK's start-up and the first loads, so both kinds of ad are ready to show.
  StepSeconds(1.5f);
  ads->ShowFull("win");
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Interstitial);
  // The interstitial has to be over before the video is requested; the check below confirms it.
  StepSeconds(4);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);

  // The callbacks hold these by reference and run during the steps below, so the counters must
  // live until then. Watching to the end calls the first exactly once and the second not at all.
  int complete = 0, notComplete = 0;
  ads->ShowRewardedVideo(
      "use_hint", [&] { ++complete; }, [&] { ++notComplete; });
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  StepSeconds(7);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(notComplete, 0);
}

// The pacing from the configuration: none before the first level, none
// sooner than the minimum seconds after the last full-screen ad; without
// the keys every request with an ad loaded shows it.
TEST_F(AdControllerStage, InterstitialsFollowTheConfiguredPacing) {
  struct Request {
    float afterSeconds;
    int level;
    bool shown;
  };
  struct Case {
    std::string keys;
    std::vector<Request> requests;
  };
  const Case cases[] = {
      {R"(,"interstitialFirstLevel":4,"interstitialMinSeconds":45)",
       {{0, 1, false},
        {0, 3, false},
        {0, 4, true},
        {10, 5, false},
        {20, 6, false},
        {10, 7, true},
        {0, 0, false}}},
      {R"(,"interstitialFirstLevel":4)", {{0, 3, false}, {0, 4, true}, {5, 5, true}, {5, 0, true}}},
      {R"(,"interstitialMinSeconds":20)", {{0, 1, true}, {10, 2, false}, {15, 0, true}}},
      {"", {{0, 1, true}, {5, 1, true}, {5, 0, true}}},
  };
  for (const Case& c : cases) {
    engine::Engine::Get().Reset();
    config = ConfigText();
    config.insert(config.size() - 1, c.keys);
    AdController* ads = Make("AdController");
    StepSeconds(1.5f);
    int expected = AdNetwork::Stats().interstitialShows;
    for (const Request& r : c.requests) {
      StepSeconds(r.afterSeconds);
      ASSERT_EQ(AdNetwork::Showing(), AdKind::None) << c.keys;
      EXPECT_EQ(ads->ShowFull("win", r.level), r.shown) << c.keys << " level " << r.level;
      if (r.shown) ++expected;
      EXPECT_EQ(AdNetwork::Stats().interstitialShows, expected) << c.keys << " level " << r.level;
      StepSeconds(4);  // the ad closes and the next one loads
    }
  }
}

// A rewarded video counts as a full-screen ad for the time limit.
TEST_F(AdControllerStage, ARewardedVideoHoldsTheNextInterstitialBack) {
  config.insert(config.size() - 1, R"(,"interstitialMinSeconds":30)");
  AdController* ads = Make("AdController");
  StepSeconds(1.5f);
  ads->ShowRewardedVideo(
      "use_hint", [] {}, [] {});
  StepSeconds(20);
  EXPECT_FALSE(ads->ShowFull("win", 5));
  StepSeconds(10);
  EXPECT_TRUE(ads->ShowFull("win", 5));
}

// With no video and no interstitial, the failure callback runs before the
// request returns.
TEST_F(AdControllerStage, RewardedWithNothingLoadedFailsAtOnce) {
  Network(AdMode::NoFill);
  AdController* ads = Make("AdController");
  // Gives the loads time to come back empty, so the request meets a started layer with nothing to
  // show.
  StepSeconds(2);
  int notComplete = 0;
  ads->ShowRewardedVideo(
      "use_hint", [] { ADD_FAILURE() << "no video was watched"; }, [&] { ++notComplete; });
  // No frame runs between the request and this check, so a count of 1 means the callback ran
  // inside the call.
  EXPECT_EQ(notComplete, 1);
}

}  // namespace
