// Renders small known scenes headless (SDL's offscreen driver) and checks
// what a player would see at chosen pixels. The frame is 720x1280, so one
// world unit is 128 pixels and the world origin is pixel (360, 640).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/SdlGraphics.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaskedImage.h"
#include "engine/render/SpriteData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kStrokeLayer = 9;

// Draws one text run in a box of world units.
class TextProbe : public Drawable {
 public:
  std::string text;
  TextStyle style;
  Rect box{-3, -1, 6, 2};
  void Draw(Graphics& g) override { g.DrawText(text, style, Quad::FromRect(box)); }
};

class SdlGraphicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_ = CreatePlatform(true).release();
  }
  static void TearDownTestSuite() {
    delete platform_;
    platform_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(platform_, nullptr);
    Scene::Active().Clear();
    camera_ = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera_->backgroundColor = Color::Black();
    graphics().ForceCpuMask(false);
  }
  void TearDown() override { Scene::Active().Clear(); }

  static Graphics& graphics() { return *Graphics::Current(); }
  static Pixels Frame() {
    platform_->Render();
    return graphics().ReadScreen();
  }
  // The pixel a world point falls on.
  static Pixels::RGBA At(const Pixels& p, Vector2 world) {
    return p.At(static_cast<int>(360 + world.x * 128), static_cast<int>(640 + world.y * 128));
  }
  static SpriteRenderer* Square(Vector2 at, Color color, float size = 1) {
    GameObject* g = GameObject::Create("Square");
    g->transform()->SetPosition({at.x, at.y, 0});
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = "shapes/square";
    s->color = color;
    s->size = {size, size};
    return s;
  }

  static Platform* platform_;
  Camera* camera_ = nullptr;
};

Platform* SdlGraphicsTest::platform_ = nullptr;

testing::AssertionResult Near(Pixels::RGBA p, int r, int g, int b, int tolerance = 2) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                     << "), expected (" << r << ", " << g << ", " << b << ")";
}

TEST_F(SdlGraphicsTest, SpriteTintAndAlphaReachThePixels) {
  Square({-2, 3}, Color(1, 0, 0, 1));
  Square({2, 3}, Color(0, 0, 1, 0.5f));
  const Pixels p = Frame();
  EXPECT_TRUE(Near(At(p, {-2, 3}), 255, 0, 0));
  EXPECT_TRUE(Near(At(p, {2, 3}), 0, 0, 128));    // half blue over black
  EXPECT_TRUE(Near(At(p, {0, 3}), 0, 0, 0));      // between them: the camera's clear colour
  EXPECT_TRUE(Near(At(p, {-2, 3.6f}), 0, 0, 0));  // just above the red square's top edge
}

TEST_F(SdlGraphicsTest, HeadlessFramesAreDrawnOnlyWhenTheirPixelsAreRead) {
  SdlPlatform* live = SdlPlatform::Live();
  ASSERT_NE(live, nullptr);
  SpriteRenderer* square = Square({0, 0}, Color(1, 0, 0));
  const long long before = live->framesDrawn();
  for (int i = 0; i < 10; ++i) platform_->Render();
  EXPECT_EQ(live->framesDrawn(), before);
  // The read draws the frame as it is now, once however often it is read.
  square->color = Color(0, 1, 0);
  EXPECT_TRUE(Near(At(graphics().ReadScreen(), {0, 0}), 0, 255, 0));
  EXPECT_TRUE(Near(At(graphics().ReadScreen(), {0, 0}), 0, 255, 0));
  EXPECT_EQ(live->framesDrawn(), before + 1);
  // A frame stepped after the read makes the next read draw again.
  square->color = Color(0, 0, 1);
  platform_->Render();
  EXPECT_TRUE(Near(At(graphics().ReadScreen(), {0, 0}), 0, 0, 255));
  EXPECT_EQ(live->framesDrawn(), before + 2);
}

// What a window would show, hashed without drawing: any visible change moves
// the signature, nothing else does.
TEST_F(SdlGraphicsTest, FrameSignatureMovesWithEveryVisibleChangeOnly) {
  SdlGraphics& g = SdlPlatform::Live()->graphics();
  SpriteRenderer* square = Square({0, 0}, Color(1, 0, 0));
  GameObject* canvas = Resources::BuildFromText(
      R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
          {"name": "Label", "rect": {"sizeDelta": [600, 120]}, "components": [{"type": "Text", "text": "Hello"}]}]})",
      "signature fixture", nullptr);
  ASSERT_NE(canvas, nullptr);
  Text* text = canvas->GetComponentInChildren<Text>();
  ASSERT_NE(text, nullptr);
  GameObject* lineObj = GameObject::Create("Line");
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->width = 0.2f;
  line->AddPoint({0, 0, 0});
  line->AddPoint({1, 0, 0});

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"moved",
       [&] {
         square->transform()->SetPosition({0.5f, 0, 0});
       }},
      {"tinted", [&] { square->color = Color(1, 0, 0, 0.5f); }},
      {"other picture", [&] { square->sprite = "shapes/circle"; }},
      {"text", [&] { text->text = "Hello!"; }},
      {"text colour", [&] { text->color = Color(0, 0, 1); }},
      {"stroke point",
       [&] {
         line->AddPoint({1, 1, 0});
       }},
      {"hidden", [&] { lineObj->SetActive(false); }},
      {"background", [&] { camera_->backgroundColor = Color(0, 0.5f, 0); }},
  };
  uint64_t last = g.FrameSignature();
  EXPECT_EQ(g.FrameSignature(), last) << "nothing changed";
  for (const auto& [what, change] : changes) {
    change();
    const uint64_t now = g.FrameSignature();
    EXPECT_NE(now, last) << what;
    EXPECT_EQ(g.FrameSignature(), now) << what << ", asked twice";
    last = now;
  }
}

// A window draws again only the part that changed; the picture must be the
// one a whole frame would give.
TEST_F(SdlGraphicsTest, DrawingOnlyTheChangesGivesTheWholeFramesPicture) {
  SdlGraphics& g = SdlPlatform::Live()->graphics();
  Square({-2, 2}, Color(0, 0, 1), 2);
  SpriteRenderer* mover = Square({0, 0}, Color(1, 0, 0));
  SpriteRenderer* fader = Square({2, -2}, Color(0, 1, 0));
  g.FrameSignature();
  g.RenderFrame();
  const std::function<void()> changes[] = {
      [&] {
        mover->transform()->SetPosition({-1.5f, 1.5f, 0});
      },  // over the blue square
      [&] {
        mover->transform()->SetPosition({0.3f, -0.2f, 0});
      },
      [&] { fader->color = Color(0, 1, 0, 0.25f); },
      [&] {  // two changes far apart: drawn as two rectangles
        mover->transform()->SetPosition({-2.f, 2.f, 0});
        fader->color = Color(0, 1, 0, 0.75f);
      },
      [&] { mover->gameObject()->SetActive(false); },  // the list of parts changes
  };
  for (const auto& change : changes) {
    change();
    g.FrameSignature();
    g.RenderChanges();
    const Pixels partial = g.ReadScreen();
    g.RenderFrame();
    EXPECT_EQ(partial.rgba, g.ReadScreen().rgba);
  }
}

// A picture rasterised once is read back from the cache in later runs, and
// a cache file that does not read back whole is drawn anew.
TEST_F(SdlGraphicsTest, RasterisedPicturesComeBackFromTheCache) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tr_picture_cache_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetPictureCacheFolder(dir.string());
  const auto frameAfterRestart = [this] {
    // As a new run: every picture is loaded again.
    Scene::Active().Clear();
    detail::ClearSpriteCache();
    camera_ = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera_->backgroundColor = Color::Black();
    Square({0, 0}, Color(1, 0, 0), 2);
    return Frame();
  };
  EXPECT_TRUE(Near(At(frameAfterRestart(), {0, 0}), 255, 0, 0));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);

  // Cached pixels are what the next run shows: here made transparent.
  std::string bytes;
  {
    std::ifstream in(files[0], std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 12u);
  std::string clear = bytes;
  std::fill(clear.begin() + 12, clear.end(), '\0');
  std::ofstream(files[0], std::ios::binary | std::ios::trunc) << clear;
  EXPECT_TRUE(Near(At(frameAfterRestart(), {0, 0}), 0, 0, 0));

  // A file cut short is drawn anew and written again whole.
  std::ofstream(files[0], std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  EXPECT_TRUE(Near(At(frameAfterRestart(), {0, 0}), 255, 0, 0));
  EXPECT_EQ(fs::file_size(files[0]), bytes.size());

  SetPictureCacheFolder("");
  fs::remove_all(dir);
}

TEST_F(SdlGraphicsTest, HigherSortingOrderDrawsOnTopThenHierarchyOrder) {
  SpriteRenderer* first = Square({0, 0}, Color(1, 0, 0));
  Square({0, 0}, Color(0, 1, 0));
  EXPECT_TRUE(Near(At(Frame(), {0, 0}), 0, 255, 0));  // same order: the later one wins
  first->sortingOrder = 1;
  EXPECT_TRUE(Near(At(Frame(), {0, 0}), 255, 0, 0));
}

TEST_F(SdlGraphicsTest, FillAmountShowsOnlyTheFilledPart) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    bool clockwise;
    Vector2 filled;  // offsets inside a 2x2 square at the origin
    Vector2 empty;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.5f, true, {-0.5f, 0}, {0.5f, 0}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true, {0.8f, 0}, {0.2f, 0}},
      {FillMethod::Vertical, FillOrigin::Top, 0.3f, true, {0, 0.8f}, {0, 0.2f}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.6f, true, {0, 0.1f}, {0, 0.5f}},
      // A quarter from the bottom, clockwise, sweeps towards the left.
      {FillMethod::Radial360, FillOrigin::Bottom, 0.25f, true, {-0.4f, -0.6f}, {0.4f, -0.6f}},
      {FillMethod::Radial360, FillOrigin::Bottom, 0.25f, false, {0.4f, -0.6f}, {-0.4f, -0.6f}},
      // Three quarters clockwise from the top leave the top-left quarter empty.
      {FillMethod::Radial360, FillOrigin::Top, 0.75f, true, {0.5f, 0.5f}, {-0.5f, 0.5f}},
  };
  class FillProbe : public Drawable {
   public:
    SpriteDraw draw;
    void Draw(Graphics& g) override { g.DrawSprite(draw); }
  };
  auto* probe = GameObject::Create("Fill")->AddComponent<FillProbe>();
  probe->draw.sprite = Sprite::Get("shapes/square");
  probe->draw.quad = Quad::FromRect({-1, -1, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << int(c.origin) << " amount "
                                    << c.amount);
    probe->draw.fillMethod = c.method;
    probe->draw.fillOrigin = c.origin;
    probe->draw.fillAmount = c.amount;
    probe->draw.fillClockwise = c.clockwise;
    const Pixels p = Frame();
    EXPECT_TRUE(Near(At(p, c.filled), 255, 255, 255));
    EXPECT_TRUE(Near(At(p, c.empty), 0, 0, 0));
  }
  probe->draw.fillAmount = 0;
  EXPECT_TRUE(Near(At(Frame(), {0, 0}), 0, 0, 0));
}

TEST_F(SdlGraphicsTest, LineIsDrawnWithItsWidthAndRoundCaps) {
  GameObject* g = GameObject::Create("Line");
  auto* line = g->AddComponent<LineRenderer>();
  line->width = 0.25f;
  line->color = Color(0, 1, 0);
  line->AddPoint({-2, -2, 0});
  line->AddPoint({2, -2, 0});
  line->AddPoint({2, -3, 0});
  const Pixels p = Frame();
  EXPECT_TRUE(Near(At(p, {0, -2}), 0, 255, 0));
  EXPECT_TRUE(Near(At(p, {0, -2.09f}), 0, 255, 0));      // inside half the width
  EXPECT_TRUE(Near(At(p, {0, -2.2f}), 0, 0, 0));         // outside it
  EXPECT_TRUE(Near(At(p, {2.08f, -1.95f}), 0, 255, 0));  // the round join fills the corner
  EXPECT_TRUE(Near(At(p, {2, -3.1f}), 0, 255, 0));       // round cap past the last point
  EXPECT_TRUE(Near(At(p, {-2.2f, -2}), 0, 0, 0));
  line->Clear();
  EXPECT_TRUE(Near(At(Frame(), {0, -2}), 0, 0, 0));
}

TEST_F(SdlGraphicsTest, TextAndEmojiDrawVisiblePixels) {
  auto* probe = GameObject::Create("Text")->AddComponent<TextProbe>();
  probe->style.color = Color::White();
  probe->text = "Level 12";
  Pixels p = Frame();
  int lit = 0;
  for (int y = 640 - 128; y < 640 + 128; ++y)
    for (int x = 0; x < 720; ++x) lit += p.At(x, y).r > 128;
  EXPECT_GT(lit, 500);

  // An emoji keeps its own colours: some strongly coloured pixels appear.
  probe->text = "🍎";
  p = Frame();
  int coloured = 0;
  for (int y = 640 - 128; y < 640 + 128; ++y)
    for (int x = 0; x < 720; ++x) {
      const auto c = p.At(x, y);
      coloured += c.r > 150 && c.g < 90;
    }
  EXPECT_GT(coloured, 200);
}

// An emoji joined from several (the astronaut: man, joiner, rocket) is the
// one picture the font makes of them: as wide as one emoji, and not its
// first part alone.
TEST_F(SdlGraphicsTest, JoinedEmojiDrawAsOnePicture) {
  auto* probe = GameObject::Create("Text")->AddComponent<TextProbe>();
  const auto litColumns = [](const Pixels& p, uint64_t& sum) {
    int columns = 0;
    sum = 0;
    for (int x = 0; x < 720; ++x) {
      bool lit = false;
      for (int y = 640 - 128; y < 640 + 128; ++y) {
        const auto c = p.At(x, y);
        lit = lit || c.r + c.g + c.b > 60;
        sum += c.r * 3u + c.g * 5u + c.b * 7u;
      }
      columns += lit;
    }
    return columns;
  };
  uint64_t man = 0, astronaut = 0;
  probe->text = "\U0001F468";
  const int manWidth = litColumns(Frame(), man);
  probe->text = "\U0001F468\u200D\U0001F680";
  const int astronautWidth = litColumns(Frame(), astronaut);
  EXPECT_GT(manWidth, 20);
  EXPECT_LT(astronautWidth, manWidth * 3 / 2) << "drawn as its parts side by side";
  EXPECT_NE(man, astronaut) << "only the first part is drawn";
  TextStyle style;
  style.fontSize = 40;
  EXPECT_NEAR(graphics().MeasureText("\U0001F468\u200D\U0001F680", style, 0).x,
              graphics().MeasureText("\U0001F468", style, 0).x, 0.5f);
}

TEST_F(SdlGraphicsTest, MeasureTextGrowsWithTextAndWraps) {
  TextStyle style;
  style.fontSize = 40;
  const Vector2 short_ = graphics().MeasureText("Hi", style, 0);
  const Vector2 long_ = graphics().MeasureText("Hi there, riddle lover", style, 0);
  const Vector2 wrapped = graphics().MeasureText("Hi there, riddle lover", style, 150);
  EXPECT_GT(short_.x, 10);
  EXPECT_GT(long_.x, short_.x * 3);
  EXPECT_NEAR(long_.y, short_.y, 1);
  EXPECT_LE(wrapped.x, 150 + 1);
  EXPECT_GT(wrapped.y, long_.y * 1.8f);
  EXPECT_EQ(graphics().MeasureText("", style, 0).x, 0);
}

TEST_F(SdlGraphicsTest, MissingSpriteIsMagentaWithOneErrorLine) {
  Log::StartCapture();
  SpriteRenderer* s = Square({0, 0}, Color::White());
  s->sprite = "missing/not_drawn_yet";
  Frame();
  const Pixels p = Frame();
  const auto lines = Log::StopCapture();
  EXPECT_TRUE(Near(At(p, {0, 0}), 255, 0, 255));
  int errors = 0;
  for (const LogLine& l : lines)
    errors +=
        l.level == LogLevel::Error && l.text.find("Sprites/missing/not_drawn_yet.svg") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(SdlGraphicsTest, DemoSceneLoadsCleanAndShowsItsWidgets) {
  Log::StartCapture();
  ASSERT_TRUE(Scene::Active().Load("Demo"));
  const Pixels p = Frame();
  EXPECT_EQ(Log::CapturedErrors(), 0);
  Log::StopCapture();
  // Canvas units from the centre: the apple emoji at (-200, 230), the
  // progress bar (560 wide at y -110) filled to 65%.
  const auto apple = p.At(160, 870);
  EXPECT_GT(apple.r, 180);
  EXPECT_LT(apple.g, 120);
  const auto filled = p.At(360 - 280 + 150, 640 - 110);
  const auto empty = p.At(360 - 280 + 500, 640 - 110);
  EXPECT_GT(filled.g, filled.r + 60);  // green
  EXPECT_GT(empty.r, 180);             // the pale track
  EXPECT_GT(empty.b, 180);
}

// The erase level's set-up: a camera draws the stroke layer into a
// screen-sized texture, and the cover picture is hidden where it has strokes.
class EraseMaskTest : public SdlGraphicsTest {
 protected:
  void SetUp() override {
    SdlGraphicsTest::SetUp();
    camera_->cullingMask = ~(1 << kStrokeLayer);
    strokes_ = std::make_shared<RenderTexture>(720, 1280, 24);
    GameObject* camObj = GameObject::Create("EraseCam");
    auto* eraseCam = camObj->AddComponent<Camera>();
    eraseCam->targetTexture = strokes_;
    eraseCam->cullingMask = 1 << kStrokeLayer;
    eraseCam->clearFlags = CameraClearFlags::Nothing;  // strokes add up

    GameObject* lineObj = GameObject::Create("EraseLine");
    lineObj->layer = kStrokeLayer;
    stroke_ = lineObj->AddComponent<LineRenderer>();
    stroke_->width = 0.5f;
    stroke_->color = Color::White();
    stroke_->AddPoint({-3, 0, 0});
    stroke_->AddPoint({3, 0.01f, 0});

    GameObject* cover = GameObject::Create("Cover");
    cover_ = cover->AddComponent<MaskedImage>();
    cover_->sprite = "shapes/circle";
    cover_->color = Color(1, 0, 0);
    cover_->size = {4, 4};
    cover_->SetMaskTexture(strokes_);
  }
  std::shared_ptr<RenderTexture> strokes_;
  LineRenderer* stroke_ = nullptr;
  MaskedImage* cover_ = nullptr;
};

TEST_F(EraseMaskTest, StrokeHidesTheCoverOnlyUnderIt) {
  const Pixels p = Frame();
  EXPECT_TRUE(Near(At(p, {0, 0}), 0, 0, 0));  // under the stroke: rubbed out
  EXPECT_TRUE(Near(At(p, {1, 0}), 0, 0, 0));
  EXPECT_TRUE(Near(At(p, {0, 1}), 255, 0, 0));      // the rest of the cover stays
  EXPECT_TRUE(Near(At(p, {0, -0.4f}), 255, 0, 0));  // just beside the stroke
  EXPECT_TRUE(Near(At(p, {2.7f, 0}), 0, 0, 0));     // the stroke itself is not on screen
  // The texture holds the stroke's coverage.
  const Pixels strokes = graphics().ReadTexture(*strokes_);
  EXPECT_EQ(At(strokes, {0, 0}).a, 255);
  EXPECT_EQ(At(strokes, {0, 1}).a, 0);
}

TEST_F(EraseMaskTest, StrokesStayUntilTheTextureIsCleared) {
  Frame();
  stroke_->Clear();  // the finger lifted
  EXPECT_TRUE(Near(At(Frame(), {0, 0}), 0, 0, 0));
  strokes_->Clear();
  EXPECT_TRUE(Near(At(Frame(), {0, 0}), 255, 0, 0));
}

TEST_F(EraseMaskTest, ShowModeKeepsOnlyWhatIsUnderTheStroke) {
  cover_->mode = MaskMode::ShowWhereCovered;
  const Pixels p = Frame();
  EXPECT_TRUE(Near(At(p, {0, 0}), 255, 0, 0));
  EXPECT_TRUE(Near(At(p, {0, 1}), 0, 0, 0));
}

TEST_F(EraseMaskTest, GpuAndCpuMaskPathsGiveTheSamePixels) {
  // A diagonal stroke over the circle's soft edge exercises partial alpha.
  stroke_->Clear();
  stroke_->AddPoint({-2.5f, -2.5f, 0});
  stroke_->AddPoint({0.3f, 0.2f, 0});
  stroke_->AddPoint({2.5f, 1.0f, 0});
  const bool gpu = graphics().MaskOnGpu();
  const Pixels a = Frame();
  strokes_->Clear();
  graphics().ForceCpuMask(true);
  EXPECT_FALSE(graphics().MaskOnGpu());
  const Pixels b = Frame();
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  EXPECT_LE(worst, 1) << "renderer " << graphics().RendererName()
                      << (gpu ? " (GPU mask)" : " (CPU both times)");
  EXPECT_TRUE(Near(At(b, {0.3f, 0.2f}), 0, 0, 0));
  EXPECT_TRUE(Near(At(b, {-1, 1}), 255, 0, 0));
}

// A rub drawn frame by frame into the never-cleared texture adds only its
// new segments each frame, and ends with the same coverage as the whole
// stroke drawn at once.
TEST_F(EraseMaskTest, AStrokeLiftedBeforeAnyReadStillRubsOut) {
  // Frames stepped without reading the screen, as a headless game plays:
  // the stroke is gone from the line by the time a screenshot is taken.
  stroke_->Clear();
  for (float x = -1.5f; x <= 1.5f; x += 0.25f) {
    stroke_->AddPoint({x, 0, 0});
    platform_->Render();
  }
  stroke_->Clear();
  platform_->Render();
  const Pixels p = graphics().ReadScreen();
  EXPECT_TRUE(Near(At(p, {0, 0}), 0, 0, 0));  // rubbed out under the stroke
  EXPECT_TRUE(Near(At(p, {1, 0}), 0, 0, 0));
  EXPECT_TRUE(Near(At(p, {0, 1}), 255, 0, 0));
}

TEST_F(EraseMaskTest, ARubDrawnFrameByFrameCoversWhatTheWholeStrokeDoes) {
  stroke_->Clear();
  std::vector<Vector3> path;
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.f;
    path.push_back({-2.5f + 5 * t, 1.5f * std::sin(t * 9), 0});  // turns both ways
  }
  for (const Vector3& p : path) {
    stroke_->AddPoint(p);
    Frame();
  }
  const Pixels piecewise = graphics().ReadTexture(*strokes_);

  strokes_->Clear();
  stroke_->SetPositions(path);
  Frame();
  const Pixels whole = graphics().ReadTexture(*strokes_);
  ASSERT_EQ(piecewise.rgba.size(), whole.rgba.size());
  size_t covered = 0, differing = 0;
  for (size_t i = 3; i < whole.rgba.size(); i += 4) {
    covered += whole.rgba[i] > 0;
    differing += (whole.rgba[i] > 127) != (piecewise.rgba[i] > 127);
  }
  EXPECT_GT(covered, 50000u);
  EXPECT_LT(differing, covered / 200) << differing << " of " << covered << " pixels differ";

  // Drawn again with nothing new, the texture stays as it was.
  Frame();
  EXPECT_EQ(graphics().ReadTexture(*strokes_).rgba, whole.rgba);
}

}  // namespace
}  // namespace engine
