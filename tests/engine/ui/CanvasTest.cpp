/*
 * Builds small canvases from JSON and checks the values the UI computes for them: corners, sorting
 * orders, drawn rectangles, colours and particle counts, with no pixels read. Every test builds
 * its own root and stops if that fails. Tweens and particles move only as frames are stepped, and
 * the frame counts reckon with 60 frames a second, usually with a few to spare. Some tests also
 * count logged errors, so a bad argument has to be reported exactly once.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticle.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestStage.h"

using namespace engine;

namespace {

class CanvasTest : public UiTestStage {};

TEST_F(CanvasTest, RootCanvasLaysOutTheReferenceCanvasInWorldUnits) {
  // Whatever the stored layout says, the root canvas spans the camera's view.
  GameObject* root = Build(R"({"version": 1, "name": "Canvas",
    "rect": {"anchoredPosition": [50, 50], "sizeDelta": [10, 10], "scale": [3, 3]},
    "components": [{"type": "Canvas"}],
    "children": [{"name": "Corner", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [128, 128]},
                  "components": [{"type": "Canvas"}, {"type": "Image"}]}]})");
  ASSERT_NE(root, nullptr);
  Vector2 c[4];
  // Corner 0 is the bottom left and corner 2 the top right. At 128 canvas units to a world unit,
  // 720x1280 is 5.625x10, so the corners lie at 2.8125 and 5 either side of the origin.
  root->rectTransform()->GetWorldCorners(c);
  EXPECT_EQ(c[0], Vector2(-2.8125f, -5));
  EXPECT_EQ(c[2], Vector2(2.8125f, 5));
  // A nested canvas keeps its own layout: one world unit square in the top-right corner.
  root->Find("Corner")->rectTransform()->GetWorldCorners(c);
  // Anchors and pivot at (1, 1) pin the top-right corner to the root's, and 128 units make one
  // world unit: 2.8125 - 1 and 5 - 1.
  EXPECT_EQ(c[0], Vector2(1.8125f, 4));
  EXPECT_EQ(c[2], Vector2(2.8125f, 5));
}

TEST_F(CanvasTest, GraphicsDrawInTheirCanvasSortingOrder) {
  GameObject* root = Build(
      R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 3}],
    "children": [
      {"name": "Inherits", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 99}, {"type": "Image"}]},
      {"name": "Overrides", "rect": {}, "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 7}],
       "children": [{"name": "Deep", "rect": {}, "components": [{"type": "Image"}]}]},
      {"name": "Plain", "rect": {}, "components": [{"type": "Image"}]}]})");
  ASSERT_NE(root, nullptr);
  // A graphic takes its order from the nearest canvas that overrides sorting, or else from the
  // root. The 99 is ignored because its canvas does not override, while Deep gets 7 from its
  // parent.
  EXPECT_EQ(root->Find("Plain")->GetComponent<Image>()->SortingOrder(), 3);
  EXPECT_EQ(root->Find("Inherits")->GetComponent<Image>()->SortingOrder(), 3);
  EXPECT_EQ(root->Find("Overrides/Deep")->GetComponent<Image>()->SortingOrder(), 7);
}

TEST_F(CanvasTest, ImageKeepsTheSpriteProportionsWhenAsked) {
  GameObject* root = Build(R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
    "children": [{"name": "Pic", "rect": {"sizeDelta": [400, 100]},
                  "components": [{"type": "Image", "sprite": "emoji:🍎", "preserveAspect": true}]}]})");
  ASSERT_NE(root, nullptr);
  Image* image = root->Find("Pic")->GetComponent<Image>();
  const Rect r = image->DrawRect();  // a square emoji in a wide box: centred, full height
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 100);
  // The rectangle is relative to the object's own origin, here its centre, so a width of 100
  // starts at -50.
  EXPECT_FLOAT_EQ(r.x, -50);
  EXPECT_FLOAT_EQ(r.y, -50);
  image->preserveAspect = false;
  EXPECT_FLOAT_EQ(image->DrawRect().width, 400);
  // This changes the object's size itself. The aspect flag above only narrowed what was drawn, as
  // the width of 400 after clearing it shows.
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->size(), image->GetSprite().nativeSize());
}

TEST_F(CanvasTest, FillAndFadeTweensReachTheirEndAndDieWithTheirTarget) {
  GameObject* root = Build(
      R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}],
    "children": [{"name": "Bar", "rect": {}, "components": [{"type": "Image", "fillMethod": 1, "fillAmount": 0}]},
                 {"name": "Icon", "rect": {}, "components": [{"type": "Image"}]}]})");
  ASSERT_NE(root, nullptr);
  Image* bar = root->Find("Bar")->GetComponent<Image>();
  Image* icon = root->Find("Icon")->GetComponent<Image>();
  CanvasGroup* group = root->GetComponent<CanvasGroup>();
  FillTo(bar, 1.5f, 0.5f);  // clamped to a full bar
  FadeTo(icon, 0, 0.5f);
  FadeTo(group, 0.5f, 0.5f);
  // Half a second is 30 frames, so all three tweens have ended with ten to spare.
  Step(40);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_FLOAT_EQ(icon->color.a, 0);
  EXPECT_FLOAT_EQ(bar->DrawColor().a, 0.5f);  // the group's alpha reaches every graphic

  // The bar is destroyed before this tween gets a frame. 70 frames outlast its one second, and bar
  // must not be read from here on.
  FillTo(bar, 0, 1);
  Destroy(bar->gameObject());
  Step(70);  // the tween dies with the bar and never touches it
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // A null target gives back an inactive tween and logs the one error counted below. The tween
  // whose bar was destroyed logs none.
  EXPECT_FALSE(FillTo(nullptr, 1, 1).IsActive());
  EXPECT_EQ(Log::CapturedErrors("FillTo"), 1);
}

TEST_F(CanvasTest, ParticlesBurstFallFadeAndClear) {
  GameObject* root = Build(R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
    "children": [{"name": "Burst", "rect": {}, "components": [{"type": "UIParticle", "sprites": ["emoji:⭐", "ui/star"],
      "burstCount": 12, "lifetime": 1, "gravity": -1000}]}]})");
  ASSERT_NE(root, nullptr);
  UIParticle* burst = root->Find("Burst")->GetComponent<UIParticle>();
  EXPECT_FALSE(burst->IsAlive());
  burst->Play();
  // Play emits the burst at once, before any frame is stepped.
  EXPECT_EQ(burst->ParticleCount(), 12);
  Step(30);
  EXPECT_EQ(burst->ParticleCount(), 12);
  EXPECT_FALSE(burst->IsPlaying());  // one burst, then it only finishes
  // Makes 61 frames in all, just past the one second lifetime.
  Step(31);
  EXPECT_EQ(burst->ParticleCount(), 0);

  burst->loop = true;
  burst->interval = 0.25f;
  burst->Play();
  // 16 frames are about 0.267 s, past the first interval but short of the second at 0.5 s: 12 +
  // 12.
  Step(16);  // a quarter second: a second burst
  EXPECT_EQ(burst->ParticleCount(), 24);
  burst->Stop();
  // Brings the time to 31 frames, about 0.517 s, when a third burst would be due. Stop prevents it
  // but lets live particles run on, whereas Clear removes them at once.
  Step(15);
  EXPECT_EQ(burst->ParticleCount(), 24);
  burst->Clear();
  EXPECT_EQ(burst->ParticleCount(), 0);
}

TEST_F(CanvasTest, ATinyBurstIntervalNeitherHangsTheFrameNorFloodsIt) {
  GameObject* root = Build(R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
    "children": [{"name": "Burst", "rect": {}, "components": [{"type": "UIParticle", "sprites": ["emoji:⭐"],
      "burstCount": 1, "lifetime": 10, "loop": true, "interval": 1e-30, "playOnAwake": true}]}]})");
  ASSERT_NE(root, nullptr);
  // The interval is checked when the canvas is loaded, and the bad value is reported once.
  EXPECT_EQ(Log::CapturedErrors("interval 1e-30"), 1);
  UIParticle* burst = root->Find("Burst")->GetComponent<UIParticle>();
  Step(60);
  // One particle from playOnAwake and one for each of 60 frames. The lifetime of 10 s keeps any
  // from expiring during the test.
  EXPECT_EQ(burst->ParticleCount(), 61);  // one burst a frame at most
  // Set from code, the interval is not checked, but a frame still ends.
  burst->interval = 1e-30f;
  Step(10);
  // Allows up to four bursts of one particle per frame, at most 101. Adding 1e-30 to a float time
  // near 1 leaves it unchanged, so waiting for the time to catch up could not end a frame.
  EXPECT_LE(burst->ParticleCount(), 61 + 10 * 4);
}

}  // namespace
