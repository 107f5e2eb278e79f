#pragma once
// TestAdScreen: what the test ad network puts on the screen, and its clock.
// One object, "[TestAdNetwork]", made on the network's first use and kept
// across scene loads: a canvas above the game with the banner strip below
// the game's canvas, the full-screen test interstitial and the test rewarded
// video (title, countdown, reward line, close button). Its Update delivers
// the network's due answers, so they always arrive in the frame schedule.
// When the object goes (the scene is cleared) the network forgets its state.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Image;
class Text;

class TestAdScreen : public Component {
 public:
  static inline TestAdScreen* Ins = nullptr;
  // Makes the object if there is none.
  static void Ensure();

  // Banner strip height in pixels for a screen this wide: a 320x50 banner
  // scaled to the width, within sensible limits.
  static int BannerPixels(int screenWidth, int screenHeight);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Sync();
  void SyncBanner();
  void SyncFullScreen();

  Handle<GameObject> banner_;
  Handle<Image> bannerBack_;
  Handle<GameObject> interstitial_;
  Handle<Text> interstitialCountdown_;
  Handle<GameObject> rewarded_;
  Handle<Text> rewardedCountdown_;
  Handle<Text> rewardLine_;
  Handle<Image> rewardedProgress_;
  Handle<GameObject> fullScreenBackdrop_;
};

}  // namespace engine
