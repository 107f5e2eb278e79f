// Ads in the real game, headless with the renderer: the banner below the
// gameplay screen leaves its buttons free, a win requests its interstitial
// once the reveal has been seen and the pacing allows it, and the test ads
// look like the rest of the game.
// The PNGs go to the build folder's "test-shots".
#include <filesystem>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/mediation/TMediation_AdaptSwitcher.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::AdKind;
using engine::AdMode;
using engine::AdNetwork;

std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class AdsInGame : public ToolsBoot {
 protected:
  void TearDown() override {
    ToolsBoot::TearDown();
    AdNetwork::Configure({});
  }
  static void Mode(AdMode mode) {
    engine::AdNetworkSettings s;
    s.mode = mode;
    AdNetwork::Configure(s);
  }
  // The button at `path` of the gameplay screen is what a tap at its centre hits.
  static bool TapReaches(const std::string& path) {
    engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
    if (!go || !go->rectTransform()) return false;
    engine::Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    const engine::Vector2 world = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 canvas =
        world * engine::Screen::kUnitsPerWorldUnit +
        engine::Vector2{engine::Screen::kCanvasWidth / 2, engine::Screen::kCanvasHeight / 2};
    engine::Graphic* hit = engine::EventSystem::RaycastScreen(engine::Screen::CanvasToScreen(canvas));
    return hit &&
           hit->gameObject()->GetComponentInParent<engine::Button>() == go->GetComponent<engine::Button>();
  }
  static int ShownInterstitials() { return AdNetwork::Stats().interstitialShows; }
  // A tap at the centre of `go` through the real input path, then two frames.
  void TapCentre(const engine::GameObject& go) {
    engine::Vector2 corners[4];
    go.rectTransform()->GetWorldCorners(corners);
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    Down(centre);
    Up(centre);
    Step(2);
  }
};

TEST_F(AdsInGame, TheBannerSitsBelowTheGameAndLeavesItsButtonsFree) {
  BootToLevel(5);
  ASSERT_TRUE(AdNetwork::IsBannerVisible());
  ASSERT_GT(engine::Screen::bannerHeight, 0);
  EXPECT_GE(engine::Screen::CanvasOrigin().y, engine::Screen::bannerHeight - 0.5f);
  EXPECT_TRUE(TapReaches("Top/SettingButton"));
  // The lowest button of the screen, once the win and its ad are over.
  GameplayManager::Ins->CheatWin();
  ASSERT_TRUE(StepUntil([] { return ShownInterstitials() == 1 && AdNetwork::Showing() == AdKind::None; }, 8));
  EXPECT_TRUE(TapReaches("Bottom/NextButton"));
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("ads_banner.png")));
}

// Level 6's solve clip runs 1.6 s: the player looks at the solved picture
// 1.5 s more before the interstitial comes, and the next button with it.
TEST_F(AdsInGame, AWinRequestsTheInterstitialOnceTheRevealHasBeenSeen) {
  BootToLevel(6);
  engine::Log::StartCapture();
  GameplayManager::Ins->CheatWin();
  StepSeconds(3.0f);
  EXPECT_EQ(ShownInterstitials(), 0);
  EXPECT_FALSE(Shown("Bottom/NextButton"));
  StepSeconds(0.15f);
  EXPECT_EQ(ShownInterstitials(), 1);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Interstitial);
  EXPECT_TRUE(Shown("Bottom/NextButton"));
  EXPECT_FALSE(TapReaches("Bottom/NextButton"));  // the ad takes the screen
  Step(30);
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("ads_interstitial.png")));
  StepSeconds(3);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(engine::Log::CapturedErrors("[MAX] Load Interstitial video"), 1);  // the next one is on its way
  EXPECT_TRUE(TapReaches("Bottom/NextButton"));
}

TEST_F(AdsInGame, AWinWithNothingLoadedShowsNoAdAndTheNextButton) {
  Mode(AdMode::NoFill);
  BootToLevel(5);
  GameplayManager::Ins->CheatWin();
  StepSeconds(3);
  EXPECT_EQ(ShownInterstitials(), 0);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_FALSE(AdNetwork::IsBannerVisible());
  EXPECT_EQ(engine::Screen::bannerHeight, 0);
  EXPECT_TRUE(TapReaches("Bottom/NextButton"));
}

TEST_F(AdsInGame, ARewardedVideoCountsDownToItsReward) {
  BootToLevel(5);
  int complete = 0, notComplete = 0;
  ASSERT_NE(AdController::Ins, nullptr);
  AdController::Ins->ShowRewardedVideo(
      "use_hint", [&] { ++complete; }, [&] { ++notComplete; });
  ASSERT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  StepSeconds(2);
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("ads_rewarded.png")));
  StepSeconds(3.2f);
  EXPECT_EQ(complete, 1);
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("ads_rewarded_done.png")));
  StepSeconds(1);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(notComplete, 0);
}

// In a window the player closes the ad: it stays until the close button is
// tapped, through the real input path, and the game plays on.
TEST_F(AdsInGame, InAWindowTheInterstitialStaysUntilItsCloseButtonIsTapped) {
  engine::AdNetworkSettings s;
  s.autoClose = false;
  AdNetwork::Configure(s);
  BootToLevel(5);
  GameplayManager::Ins->CheatWin();
  StepSeconds(3 + 4);  // past the time a headless ad closes by itself
  ASSERT_EQ(AdNetwork::Showing(), AdKind::Interstitial);
  engine::GameObject* close = engine::Scene::Active().Find("[TestAdNetwork]/Interstitial/Card/CloseButton");
  ASSERT_NE(close, nullptr);
  TapCentre(*close);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_TRUE(TapReaches("Bottom/NextButton"));
  ASSERT_TRUE(Press("Bottom/NextButton"));
  EXPECT_EQ(LevelIndex(), 6);
}

// The rewarded video's pill reads "Done!" once the reward is earned, and a
// tap on it closes the video then, not before.
TEST_F(AdsInGame, InAWindowTheRewardedVideosDonePillClosesIt) {
  engine::AdNetworkSettings s;
  s.autoClose = false;
  AdNetwork::Configure(s);
  BootToLevel(5);
  int complete = 0;
  AdController::Ins->ShowRewardedVideo(
      "use_hint", [&] { ++complete; }, [] {});
  ASSERT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  engine::GameObject* pill = engine::Scene::Active().Find("[TestAdNetwork]/Rewarded/Card/Countdown");
  ASSERT_NE(pill, nullptr);
  StepSeconds(1);
  TapCentre(*pill);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::Rewarded) << "closed before the reward";
  StepSeconds(5);
  ASSERT_EQ(AdNetwork::Showing(), AdKind::Rewarded);
  EXPECT_EQ(pill->GetComponentInChildren<engine::Text>()->text, "Done!");
  TapCentre(*pill);
  EXPECT_EQ(AdNetwork::Showing(), AdKind::None);
  EXPECT_EQ(complete, 1);
}

// The banner waits for the gameplay screen: the loading screen's title stays
// where it was while the bar fills, though the banner is ready long before.
TEST_F(AdsInGame, TheLoadingScreenKeepsItsPlaceWhileTheBannerWaits) {
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  Step(2);
  engine::GameObject* title = engine::Scene::Active().Find("Canvas/UI/Menu/Loading/Title");
  ASSERT_NE(title, nullptr);
  const engine::Rect start = title->rectTransform()->WorldBounds();
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    const engine::Rect now = title->rectTransform()->WorldBounds();
    ASSERT_NEAR(now.y, start.y, 1e-4f) << "frame " << frame;
  }
  EXPECT_TRUE(TMediation::TMediation_AdaptSwitcher::IsBannerReady());
  EXPECT_FALSE(AdNetwork::IsBannerVisible());
  ASSERT_TRUE(StepUntil([] { return GameplayUIController::Ins && !GameplayUIController::IsAnimRuning; }, 6));
  EXPECT_TRUE(StepUntil([] { return AdNetwork::IsBannerVisible(); }, 1));
}

// The shipped configuration: no interstitial before level 4, and 45 s at
// least since the last full-screen ad (a hint's video counts).
TEST_F(AdsInGame, TheShippedPacingHoldsInterstitialsBackByLevelAndTime) {
  BootToLevel(1);
  StepSeconds(1);
  const auto winAndWatch = [this](int level) {
    GoToLevel(level);
    GameplayManager::Ins->CheatWin();
    EXPECT_TRUE(StepUntil([this] { return Shown("Bottom/NextButton"); }, 6)) << "level " << level;
    StepUntil([] { return AdNetwork::Showing() == AdKind::None; }, 6);
  };
  for (int level : {1, 2, 3}) winAndWatch(level);
  EXPECT_EQ(ShownInterstitials(), 0);
  winAndWatch(4);
  EXPECT_EQ(ShownInterstitials(), 1);
  winAndWatch(5);  // seconds after the last one
  EXPECT_EQ(ShownInterstitials(), 1);
  StepSeconds(45);
  int complete = 0;
  AdController::Ins->ShowRewardedVideo(
      "use_hint", [&] { ++complete; }, [] {});
  StepUntil([] { return AdNetwork::Showing() == AdKind::None; }, 8);
  ASSERT_EQ(complete, 1);
  winAndWatch(6);  // the video just now holds it back
  EXPECT_EQ(ShownInterstitials(), 1);
  StepSeconds(45);
  winAndWatch(7);
  EXPECT_EQ(ShownInterstitials(), 2);
}

// A configuration without the pacing keys keeps the old rule: every win
// from level 1 on shows one when it is loaded.
TEST_F(AdsInGame, WithoutPacingKeysEveryWinShowsAnInterstitial) {
  std::string text = *engine::Resources::LoadText(TMediation::TMediation_AdaptSwitcher::kConfigResource);
  const size_t cut = text.find(",\"interstitialFirstLevel\"");
  ASSERT_NE(cut, std::string::npos) << text;
  text = text.substr(0, cut) + "}";
  TMediation::TMediation_AdaptSwitcher::configSource = [text]() -> std::optional<std::string> {
    return text;
  };
  BootToLevel(1);
  TMediation::TMediation_AdaptSwitcher::configSource = {};
  StepSeconds(1);
  for (int level : {1, 2}) {
    GoToLevel(level);
    GameplayManager::Ins->CheatWin();
    ASSERT_TRUE(StepUntil([level] { return ShownInterstitials() == level; }, 6)) << "level " << level;
    StepUntil([] { return AdNetwork::Showing() == AdKind::None; }, 6);
  }
}

}  // namespace
