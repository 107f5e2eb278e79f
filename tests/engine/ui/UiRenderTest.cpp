// Draws small canvases headless and checks what a player would see. The
// frame is 720x1280 pixels, one pixel per canvas unit, origin bottom-left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"

namespace engine {
namespace {

// Objects on this layer are drawn by the texture camera only. The main camera masks it out, or the
// test's coloured squares would also appear directly in the frame.
constexpr int kTextureLayer = 9;

// The platform is made once for the suite and kept, while the engine, the event system and the
// input are reset around each test. Engine::Reset must therefore leave the platform's graphics
// usable for the next test.
class UiRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before the platform is created, because SDL reads it when audio starts. The final
    // 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::Get().Reset();
    Engine::Get().SetPlatform(CreatePlatform(true));
  }
  static void TearDownTestSuite() {
    // The engine is reset while the platform is still set, and only then is the platform dropped.
    Engine::Get().Reset();
    Engine::Get().SetPlatform(nullptr);
  }
  void SetUp() override {
    ASSERT_NE(Graphics::Current(), nullptr);
    Engine::Get().Reset();
    EventSystem::Reset();
    Input::Clear();
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // Black makes a pixel that nothing has painted read as (0, 0, 0), which the tests rely on for
    // empty areas.
    camera->backgroundColor = Color::Black();
    camera->cullingMask = ~(1 << kTextureLayer);
  }
  void TearDown() override {
    Engine::Get().Reset();
    EventSystem::Reset();
    Input::Clear();
  }
  // The text is pasted inside the children array, so it must be JSON objects separated by commas,
  // without the brackets. Callers check the result for null.
  static GameObject* Canvas(const std::string& children) {
    return Resources::BuildFromText(
        R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
            children + "]}",
        "ui render fixture", nullptr);
  }
  // Each call advances time by one frame before reading, so changes and queued touches made
  // beforehand show in the pixels it returns.
  static Pixels Frame() {
    Engine::Get().Step(1 / 60.f);
    return Graphics::Current()->ReadScreen();
  }
  Camera* camera = nullptr;
};

// Compares each colour channel on its own and ignores alpha. With the default tolerance, 125
// passes for 128 and 124 does not.
testing::AssertionResult Near(Pixels::RGBA p, int r, int g, int b, int tolerance = 3) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                     << "), expected (" << r << ", " << g << ", " << b << ")";
}

TEST_F(UiRenderTest, ImagesFillFadeAndSortByCanvas) {
  // A half-filled red block; a green block faded by its group; a blue popup
  // whose canvas sorts above the white panel that comes after it.
  ASSERT_NE(Canvas(R"(
    {"name": "Bar", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [400, 100]},
     "components": [{"type": "Image", "color": "#FF0000", "fillMethod": 1, "fillOrigin": 3, "fillAmount": 0.5}]},
    {"name": "Faded", "rect": {"anchoredPosition": [0, 200], "sizeDelta": [100, 100]},
     "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#00FF00"}]},
    {"name": "Popup", "rect": {"sizeDelta": [100, 100]},
     "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 5}, {"type": "Image", "color": "#0000FF"}]},
    {"name": "Panel", "rect": {"sizeDelta": [300, 300]}, "components": [{"type": "Image"}]})"),
            nullptr);
  const Pixels p = Frame();
  // The bar spans x 160..560 and its fill ends at 360, so this point and the next are the middles
  // of the two halves.
  EXPECT_TRUE(Near(p.At(260, 1040), 255, 0, 0));  // the filled left half
  EXPECT_TRUE(Near(p.At(460, 1040), 0, 0, 0));    // the empty right half
  // 0.5 * 255 is 127.5, and the tolerance covers rounding either way.
  EXPECT_TRUE(Near(p.At(360, 840), 0, 128, 0));   // half alpha over black
  EXPECT_TRUE(Near(p.At(360, 640), 0, 0, 255));   // the popup on top
  // Inside the panel (x 210..510, y 490..790) but outside the popup (x 310..410, y 590..690). An
  // image given no colour draws white.
  EXPECT_TRUE(Near(p.At(300, 540), 255, 255, 255));
}

TEST_F(UiRenderTest, RawImageShowsThePartOfItsTextureThatUvRectPicks) {
  // A camera draws green below and blue above the middle into a texture;
  // the raw image shows the texture's lower half only.
  auto texture = std::make_shared<RenderTexture>(72, 128);
  Camera* textureCamera = GameObject::Create("Texture Camera")->AddComponent<Camera>();
  textureCamera->targetTexture = texture;
  textureCamera->cullingMask = 1 << kTextureLayer;
  textureCamera->backgroundColor = Color::Clear();
  // The squares are 5 high and centred at -2.5 and 2.5, so they span -5..0 and 0..5 and meet in
  // the middle of the view.
  for (const auto& [y, color] : {std::pair{-2.5f, Color(0, 1, 0)}, std::pair{2.5f, Color(0, 0, 1)}}) {
    GameObject* half = GameObject::Create("Half");
    half->layer = kTextureLayer;
    half->transform()->SetPosition({0, y, 0});
    auto* s = half->AddComponent<SpriteRenderer>();
    s->sprite = "shapes/square";
    s->color = color;
    s->size = {6, 5};
  }
  GameObject* canvas = Canvas(R"({"name": "View", "rect": {"sizeDelta": [200, 200]},
    "components": [{"type": "RawImage", "uvRect": {"x": 0, "y": 0, "width": 1, "height": 0.5}}]})");
  ASSERT_NE(canvas, nullptr);
  auto* view = canvas->Find("View")->GetComponent<RawImage>();
  EXPECT_TRUE(Near(Frame().At(360, 640), 0, 0, 0)) << "no texture yet: nothing drawn";
  view->texture = texture;
  const Pixels p = Frame();
  // The view covers y 540..740. Showing the whole texture would make this upper point blue, so two
  // green points prove that the lower half is stretched over the full height.
  EXPECT_TRUE(Near(p.At(360, 700), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(360, 580), 0, 255, 0));
  // Starts at half height, so only the blue upper half is shown. The next frame picks the change
  // up without a rebuild.
  view->uvRect = {0, 0.5f, 1, 0.5f};
  EXPECT_TRUE(Near(Frame().At(360, 640), 0, 0, 255));
}

TEST_F(UiRenderTest, HeldButtonDrawsDarkerAndTextLeavesInk) {
  GameObject* canvas = Canvas(R"(
    {"name": "Play", "rect": {"sizeDelta": [300, 120]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Caption", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [600, 120]},
     "components": [{"type": "Text", "text": "Tap me!", "fontSize": 80, "color": "#FFFFFF"}]})");
  ASSERT_NE(canvas, nullptr);
  Pixels p = Frame();
  EXPECT_TRUE(Near(p.At(360, 640), 255, 255, 255));
  int ink = 0;
  // Samples every third pixel of the caption's box, 200 by 40 points. Asking for just over 100
  // bright ones of those 8000 shows that text was drawn without depending on exact glyph shapes.
  for (int x = 60; x < 660; x += 3)
    for (int y = 980; y < 1100; y += 3) ink += p.At(x, y).r > 128;
  EXPECT_GT(ink, 100) << "the caption drew nothing";

  // The finger is never lifted, so the button is still held when the frame is read. TearDown
  // clears the input afterwards.
  Input::Queue({TouchEvent::Kind::Down, 0, {360, 640}});
  p = Frame();
  // Adding 0.5 before the cast rounds to the nearest level: a channel of 0.5 gives 128, not 127.
  // Red stands for all three channels, so this expects a grey pressed colour over the white image.
  const int pressed =
      static_cast<int>(canvas->Find("Play")->GetComponent<Button>()->pressedColor.r * 255 + 0.5f);
  EXPECT_TRUE(Near(p.At(360, 640), pressed, pressed, pressed));
}

}  // namespace
}  // namespace engine
