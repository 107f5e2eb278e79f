/*
 * Draws the test network's ads on a canvas of its own and drives that network's clock. Ensure
 * makes one persistent object, whose Awake builds the whole widget tree once and keeps handles to
 * the parts that change. From then on each Update ticks AdNetwork and copies its state into those
 * widgets. The state flows one way: the buttons only ask AdNetwork to close the ad, and the next
 * sync hides it. Screen::bannerHeight is shared with the rest of the engine, so it is written on
 * every sync and zeroed when the live instance goes.
 */
#include "engine/ads/TestAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<TestAdScreen>("TestAdScreen");

// Above every screen of the game, popups included.
constexpr int kSortingOrder = 30000;

// sizeDelta is added to the span between the anchors: with equal anchors it is the plain size,
// with stretched ones a difference from the parent's size, so {0, 0} on anchors 0 to 1 fills the
// parent.
GameObject* MakeUI(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 position, Vector2 sizeDelta) {
  GameObject* g = GameObject::CreateUI(name, parent);
  RectTransform* rt = g->rectTransform();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = sizeDelta;
  return g;
}

GameObject* Centred(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  return MakeUI(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// Raycasting is off by default so that decoration does not take touches; whatever must catch them
// (buttons, the backdrop, the banner strip) passes true.
Image* AddImage(GameObject* g, const std::string& sprite, Color color = Color::White(),
                bool raycast = false) {
  Image* image = g->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

Text* AddText(GameObject* g, const std::string& text, float size, Color color) {
  Text* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  return t;
}

// The close button in a card's top-right corner; the player ends the ad.
void AddCloseButton(Transform* card) {
  // Anchor and pivot are both the top-right corner, so the button's own corner sits 18 units in
  // from the card's on each axis.
  GameObject* close = MakeUI("CloseButton", card, {1, 1}, {1, 1}, {-18, -18}, {92, 92});
  close->rectTransform()->pivot = {1, 1};
  AddImage(close, "ads/close", Color::White(), true);
  close->AddComponent<Button>()->onClick.Subscribe(close, [] { AdNetwork::CloseShowingAd(); });
}

// A rounded card on a dark backdrop, with a ribbon that says it is a test.
GameObject* MakeCard(const std::string& name, Transform* parent, const std::string& title, Color titleColor) {
  // The stretched root is returned, not the card, so switching that one object shows or hides the
  // whole ad; callers fetch the card by its name, "Card".
  GameObject* root = MakeUI(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject* card = Centred("Card", root->transform(), {0, 10}, {620, 940});
  AddImage(card, "ads/card");
  GameObject* ribbon = Centred("Ribbon", card->transform(), {0, 395}, {300, 64});
  AddImage(ribbon, "ads/ribbon");
  AddText(Centred("RibbonText", ribbon->transform(), {0, 2}, {280, 56}), "TEST AD", 34, Color::White());
  AddText(Centred("Title", card->transform(), {0, 300}, {540, 90}), title, 52, titleColor);
  AddCloseButton(card->transform());
  return root;
}

}  // namespace

void TestAdScreen::Ensure() {
  // An instance already marked destroyed counts as none, so a replacement can be made before the
  // old one's OnDestroy has run.
  if (Ins && !Ins->IsDestroyed()) return;
  GameObject* g = GameObject::CreateUI("[TestAdNetwork]");
  DontDestroyOnLoad(g);
  Canvas* canvas = g->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  g->AddComponent<TestAdScreen>();
}

int TestAdScreen::BannerPixels(int screenWidth, int screenHeight) {
  // A 720x1280 screen gives 112.5, rounded to 113, under the cap of 160; at 1280x720 the 200 is
  // cut to 90. The inner max keeps the upper bound at 1 or more on screens under 8 pixels high,
  // since std::clamp is undefined when its bounds cross.
  const int h = static_cast<int>(std::lround(screenWidth * 50.0 / 320.0));
  return std::clamp(h, 1, std::max(1, screenHeight / 8));
}

void TestAdScreen::Awake() {
  Ins = this;
  Build();
  // Build leaves every ad active with empty countdowns, so this sync hides what is not showing
  // without waiting for the first Update.
  Sync();
}

void TestAdScreen::OnDestroy() {
  // If a replacement has already taken Ins, the old instance must not wipe the banner height and
  // network state now in use.
  if (Ins != this) return;
  Ins = nullptr;
  Screen::bannerHeight = 0;
  AdNetwork::Reset();
}

void TestAdScreen::Update() {
  // Ticking comes before the sync so that an ad opened or closed by this tick changes on screen in
  // the same frame.
  AdNetwork::Tick(Time::deltaTime);
  Sync();
}

void TestAdScreen::Build() {
  Transform* root = transform();

  // The banner hangs below the game's canvas, in the strip the canvas
  // leaves free at the bottom of the window.
  GameObject* banner = MakeUI("Banner", root, {0, 0}, {1, 0}, {0, 0}, {0, 100});
  // With the pivot on its top edge and the anchors on the canvas's bottom edge, the strip extends
  // downwards, out of the canvas. The height of 100 is a placeholder that SyncBanner replaces.
  banner->rectTransform()->pivot = {0.5f, 1};
  bannerBack_ = AddImage(banner, "", Color::Clear(), true);
  GameObject* creative = MakeUI("Creative", banner->transform(), {0.5f, 0}, {0.5f, 1}, {0, 0}, {640, -12});
  AddImage(creative, "ads/banner");
  AddText(MakeUI("Icon", creative->transform(), {0, 0}, {0, 1}, {64, 0}, {90, -16}), "🎯", 56, Color::White());
  GameObject* line = MakeUI("Text", creative->transform(), {0, 0}, {1, 1}, {40, 0}, {-150, -10});
  AddText(line, "Test banner · your ad here", 34, Color::White());
  banner_ = banner;

  // Full-screen ads: a dark backdrop that takes every touch, then the card.
  GameObject* backdrop = MakeUI("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddImage(backdrop, "", Color::Hex(0x1d1433, 0.82f), true);
  fullScreenBackdrop_ = backdrop;

  GameObject* inter = MakeCard("Interstitial", root, "Test Interstitial", Color::Hex(0x6b3fd4));
  // Relies on the child name given in MakeCard; renaming it there breaks this lookup and the one
  // for the rewarded video.
  Transform* icard = inter->transform()->Find("Card");
  GameObject* art = Centred("Art", icard, {0, 40}, {440, 360});
  AddImage(art, "ads/art_inter");
  AddText(Centred("Emoji", art->transform(), {0, 10}, {220, 220}), "🎁", 190, Color::White());
  AddText(Centred("Line", icard, {0, -220}, {540, 100}), "A full-screen ad from the test network", 34,
          Color::Hex(0x3b2a5c));
  GameObject* count = Centred("Countdown", icard, {0, -350}, {420, 84});
  AddImage(count, "ads/pill", Color::Hex(0xffb15c));
  interstitialCountdown_ =
      AddText(Centred("Text", count->transform(), {0, 2}, {400, 80}), "", 36, Color::White());
  interstitial_ = inter;

  GameObject* video = MakeCard("Rewarded", root, "Test Rewarded Video", Color::Hex(0xf0558f));
  Transform* vcard = video->transform()->Find("Card");
  GameObject* screen = Centred("Video", vcard, {0, 70}, {540, 330});
  AddImage(screen, "ads/video");
  AddText(Centred("Emoji", screen->transform(), {0, 10}, {200, 200}), "🎬", 170, Color::White());
  GameObject* barBack = Centred("ProgressBack", vcard, {0, -135}, {520, 56});
  AddImage(barBack, "ui/bar_back");
  // The fill is 14 units smaller than its back each way, leaving a 7-unit rim around it.
  GameObject* barFill = Centred("ProgressFill", barBack->transform(), {0, 0}, {506, 42});
  rewardedProgress_ = AddImage(barFill, "ui/bar_fill");
  rewardedProgress_->fillMethod = FillMethod::Horizontal;
  rewardedProgress_->fillOrigin = FillOrigin::Left;
  rewardLine_ = AddText(Centred("RewardLine", vcard, {0, -235}, {560, 90}), "", 36, Color::Hex(0x3b2a5c));
  GameObject* vcount = Centred("Countdown", vcard, {0, -350}, {420, 84});
  AddImage(vcount, "ads/pill", Color::Hex(0x7bd3ff), true);
  // Once it says "Done!", the pill closes the video as the × does.
  vcount->AddComponent<Button>()->onClick.Subscribe(vcount, [] {
    // Taps before the reward are ignored here, whereas the close button ends the video at any time
    // and forfeits it.
    if (AdNetwork::Showing() == AdKind::Rewarded && AdNetwork::RewardGranted()) AdNetwork::CloseShowingAd();
  });
  rewardedCountdown_ =
      AddText(Centred("Text", vcount->transform(), {0, 2}, {400, 80}), "", 36, Color::White());
  rewarded_ = video;
}

void TestAdScreen::Sync() {
  SyncBanner();
  SyncFullScreen();
}

void TestAdScreen::SyncBanner() {
  const bool visible = AdNetwork::IsBannerVisible();
  // Set ahead of the handle check, so the reserved height follows the network even if the banner
  // object is gone.
  Screen::bannerHeight = visible ? BannerPixels(Screen::width, Screen::height) : 0;
  GameObject* banner = banner_.Get();
  if (!banner) return;
  if (banner->activeSelf() != visible) banner->SetActive(visible);
  if (!visible) return;
  // The strip spans the window's width below the canvas, in canvas units,
  // measured from the canvas's own rectangle: on a tall window the canvas
  // is taller than the reference area and already ends above the strip.
  const float scale = Screen::CanvasScale();
  const Vector2 canvas = Screen::CanvasSize();
  const float canvasBottom = Screen::CentrePixel().y - canvas.y * scale / 2;
  RectTransform* rt = banner->rectTransform();
  // The anchors already stretch the strip to the canvas width, so only the excess is added: a
  // 900-pixel window at scale 1 over a 720-unit canvas gives 180.
  rt->sizeDelta = {Screen::width / scale - canvas.x, Screen::bannerHeight / scale};
  // Pixels are divided by the scale to get canvas units. With the canvas bottom at 153, Banner()
  // at 113 and a scale of 2, the strip's top edge lies 20 units below the canvas.
  rt->anchoredPosition = {0, -(canvasBottom - Screen::Banner()) / scale};
  if (Image* back = bannerBack_.Get()) {
    const Color c = AdNetwork::BannerBackgroundColor();
    back->color = c;
  }
}

void TestAdScreen::SyncFullScreen() {
  const AdKind kind = AdNetwork::Showing();
  const AdNetworkSettings& cfg = AdNetwork::Settings();
  const float seconds = AdNetwork::ShowingSeconds();
  if (GameObject* b = fullScreenBackdrop_.Get()) b->SetActive(kind != AdKind::None);
  if (GameObject* i = interstitial_.Get()) i->SetActive(kind == AdKind::Interstitial);
  if (GameObject* r = rewarded_.Get()) r->SetActive(kind == AdKind::Rewarded);
  if (kind == AdKind::Interstitial) {
    // Rounding up keeps the count from reaching 0 while time remains: 0.2 s into a 3 s ad it still
    // says 3. The max stops it going negative if the ad stays up longer.
    const int left = static_cast<int>(std::ceil(std::max(0.f, cfg.interstitialSeconds - seconds)));
    if (Text* t = interstitialCountdown_.Get())
      t->text = cfg.autoClose ? "Closes in " + std::to_string(left) + " s" : "Tap ✕ to close";
  } else if (kind == AdKind::Rewarded) {
    const bool earned = AdNetwork::RewardGranted();
    // The floor avoids dividing by zero for a video of no length. At 1.25 s of a 5 s video the bar
    // is a quarter full and the text says 4 s.
    const float length = std::max(0.01f, cfg.rewardedSeconds);
    const int left = static_cast<int>(std::ceil(std::max(0.f, length - seconds)));
    if (Image* bar = rewardedProgress_.Get()) bar->fillAmount = std::clamp(seconds / length, 0.f, 1.f);
    if (Text* t = rewardedCountdown_.Get())
      t->text = earned ? "Done!" : "Reward in " + std::to_string(left) + " s";
    if (Text* t = rewardLine_.Get())
      t->text = earned ? "Reward earned! ⭐" : "Watch to the end to earn your reward";
  }
}

}  // namespace engine
