#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Active().Clear();
    savedW_ = Screen::width;
    savedH_ = Screen::height;
  }
  void TearDown() override {
    Screen::SetSize(savedW_, savedH_);
    Screen::bannerHeight = 0;
    Scene::Active().Clear();
  }
  int savedW_ = 0, savedH_ = 0;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWaysOnAnyWindow) {
  struct Case {
    int width, height;
    Vector2 camera;
    Vector3 screen;
    Vector3 world;
    int banner = 0;  // pixels kept free at the bottom
  };
  const Case cases[] = {
      {720, 1280, {0, 0}, {360, 640, 0}, {0, 0, 0}},
      {720, 1280, {0, 0}, {360, 1280, 0}, {0, 5, 0}},       // top edge: half-height 5
      {720, 1280, {1, -2}, {488, 640, 3}, {2, -2, 3}},      // z passes through
      {450, 800, {0, 0}, {225, 0, 0}, {0, -5, 0}},          // the default window
      {1600, 1280, {0, 0}, {1600, 640, 0}, {6.25f, 0, 0}},  // wide: side bars, same scale
      {720, 2560, {0, 0}, {360, 2560, 0}, {0, 10, 0}},      // tall: more world above and below
      {720, 1380, {0, 0}, {360, 740, 0}, {0, 0, 0}, 100},   // the centre of what is above the banner
      {720, 1380, {0, 0}, {360, 1380, 0}, {0, 5, 0}, 100},
  };
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetSize(c.width, c.height);
    Screen::bannerHeight = c.banner;
    cam->transform()->SetPosition({c.camera.x, c.camera.y, -10});
    const Vector3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_NEAR(w.z, c.world.z, 1e-4f);
    const Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
  }
}

// The canvas is never letterboxed: it widens or heightens to the window's
// shape above the banner and always holds the 720x1280 reference area.
TEST_F(CameraTest, CanvasFillsTheWindowAboveTheBanner) {
  struct Case {
    int width, height, banner;
    Vector2 canvas;
  };
  const Case cases[] = {
      {720, 1280, 0, {720, 1280}},    // 9:16
      {600, 800, 0, {960, 1280}},     // 3:4 tablet: wider
      {360, 800, 0, {720, 1600}},     // 9:20 tall phone: taller
      {720, 1380, 100, {720, 1280}},  // the banner's strip is not the canvas's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " banner " << c.banner);
    Screen::SetSize(c.width, c.height);
    Screen::bannerHeight = c.banner;
    const Vector2 size = Screen::CanvasSize();
    EXPECT_NEAR(size.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(size.y, c.canvas.y, 0.5f);
    // Reference units still map the middle of the window to its middle.
    const Vector2 mid = Screen::CanvasToScreen({360, 640});
    EXPECT_NEAR(mid.x, Screen::CentrePixel().x, 1e-3f);
    EXPECT_NEAR(mid.y, Screen::CentrePixel().y, 1e-3f);
  }
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraWithoutATarget) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* eraseObj = GameObject::Create("EraseCam");
  auto* erase = eraseObj->AddComponent<Camera>();
  erase->targetTexture = std::make_shared<RenderTexture>(64, 64);
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* mainObj = GameObject::Create("Main Camera");
  auto* main = mainObj->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), main);
  mainObj->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // A texture camera measures against its own texture.
  EXPECT_FLOAT_EQ(erase->aspect(), 1.f);
}

TEST_F(CameraTest, AspectFollowsTheScreenAndLayersFollowTheMask) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  Screen::SetSize(1024, 768);
  EXPECT_NEAR(cam->aspect(), 4.f / 3.f, 1e-6f);
  Screen::SetSize(0, 0);  // a collapsed window still has a 1x1 screen
  EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
  cam->cullingMask = (1 << 3) | (1 << 31);
  EXPECT_TRUE(cam->DrawsLayer(3));
  EXPECT_TRUE(cam->DrawsLayer(31));
  EXPECT_FALSE(cam->DrawsLayer(4));
  EXPECT_FALSE(cam->DrawsLayer(32));
  EXPECT_FALSE(cam->DrawsLayer(-1));
}

}  // namespace
}  // namespace engine
