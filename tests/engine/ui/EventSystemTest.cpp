/*
 * Puts fingers on a canvas and checks which graphic, if any, lies under them. The fixture's canvas
 * has a separate area for each reason to hit or to miss, and a second, inactive canvas lies over
 * everything. Tests send a touch, step a frame and then ask, either by finger or by screen
 * position. Touches are given in canvas units, while the raycast and the world conversion take
 * screen pixels.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiTestStage.h"

using namespace engine;

namespace {

// Canvas units: the canvas centre is (360, 640). The popup's canvas sorts
// above the panel although it comes first in the hierarchy.
const char* const kCanvas =
    R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 1}],
  "children": [
    {"name": "Popup", "rect": {"anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
     "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 10}, {"type": "Image"}]},
    {"name": "Panel", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]},
    {"name": "Caption", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [400, 100]},
     "components": [{"type": "Text", "text": "Find the cat"}]},
    {"name": "Ghost", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [100, 100]},
     "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Faded", "rect": {"anchoredPosition": [-250, -400], "sizeDelta": [100, 100]},
     "components": [{"type": "CanvasGroup", "blocksRaycasts": false}],
     "children": [{"name": "Art", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}]},
    {"name": "Level", "rect": {"anchoredPosition": [250, -400], "sizeDelta": [100, 100]},
     "components": [{"type": "Canvas", "raycaster": false}],
     "children": [{"name": "Art", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}]}]})";

// Covers the full 720x1280 and sorts above the popup's 10, so it would take every hit if inactive
// canvases counted.
const char* const kHiddenCanvas = R"({"version": 1, "name": "Hidden", "active": false, "rect": {},
  "components": [{"type": "Canvas", "sortingOrder": 50}],
  "children": [{"name": "Cover", "rect": {"sizeDelta": [720, 1280]}, "components": [{"type": "Image"}]}]})";

class EventSystemTest : public UiTestStage {
 protected:
  void SetUp() override {
    UiTestStage::SetUp();
    canvas = Build(kCanvas);
    ASSERT_NE(Build(kHiddenCanvas), nullptr);
    Step();
  }
  GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, PointerIsOverUIOnlyOnRaycastTargetsOfActiveCanvases) {
  struct Case {
    const char* what;
    Vector2 at;
    const char* hit;  // path of the object hit, or nullptr
  };
  // The popup covers x 360..560 and y 640..840, inside the panel's 160..560 and 440..840, so (460,
  // 740) lies on both and the order of 10 beats 1. The points for the caption, the ghost, the
  // faded group and the level are the centres of those objects: they miss because of what the
  // objects are or how they are set, not because of where they are.
  const Case cases[] = {
      {"an image", {300, 600}, "Canvas/Panel"},
      {"where the popup sorts above the panel", {460, 740}, "Canvas/Popup"},
      {"a caption", {360, 1040}, nullptr},
      {"an image that takes no pointer", {360, 240}, nullptr},
      {"a group that lets touches through", {110, 240}, nullptr},
      {"a canvas without a raycaster", {610, 240}, nullptr},
      {"empty canvas", {20, 20}, nullptr},
      {"off the canvas", {-50, 640}, nullptr},
  };
  for (const Case& c : cases) {
    // Finger 2 instead of the first one shows that the question is answered per finger.
    Touch(TouchEvent::Kind::Down, c.at, 2);
    Step();
    EXPECT_EQ(EventSystem::IsPointerOverUI(2), c.hit != nullptr) << c.what;
    // Asks by position alone, with no finger involved, and must agree with the answer above.
    Graphic* g = EventSystem::RaycastScreen(Screen::CanvasToScreen(c.at));
    // Both sides turn a null into "none", since a std::string must not be made from a null
    // pointer.
    EXPECT_EQ(g ? g->gameObject()->Path() : std::string("none"), c.hit ? c.hit : "none") << c.what;
    // Lifts the finger so that the next case can press with it again.
    Touch(TouchEvent::Kind::Up, c.at, 2);
    Step(2);
  }
}

TEST_F(EventSystemTest, AFingerThatIsNotDownIsOverNothing) {
  Touch(TouchEvent::Kind::Down, {300, 600}, 0);
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
  canvas->Find("Panel")->SetActive(false);
  // No frame is stepped after the change, so the answer has to follow the current state of the
  // hierarchy, not one kept from the last frame.
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
  // The panel comes back first, so the next miss is due to the disabled canvas alone.
  canvas->Find("Panel")->SetActive(true);
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

TEST_F(EventSystemTest, ScreenPixelsMapToWorldThroughTheCanvasFit) {
  // The 720x1280 canvas fits at scale 1, leaving bars of (1000 - 720) / 2 = 140 pixels. Its centre
  // is at pixel (500, 640), and 128 pixels are one world unit.
  Screen::SetSize(1000, 1280);  // a wide window: bars left and right
  EXPECT_EQ(EventSystem::ScreenToWorld({500, 640}), Vector2(0, 0));
  EXPECT_EQ(EventSystem::ScreenToWorld({500 + 128, 640 + 128}), Vector2(1, 1));
  Touch(TouchEvent::Kind::Down, {360, 640});
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
}

}  // namespace
