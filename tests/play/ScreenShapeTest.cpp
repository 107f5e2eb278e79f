// The gameplay screen on the shapes players hold: a tablet (3:4), the usual
// phone (9:16) and a tall phone (9:20). Every part the player needs must lie
// inside the window, none may cover another, the canvas must fill the window
// with no bars, and the picture must grow into the room it has. The PNGs are
// kept in the build folder's "test-shots" for a person to look at.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/PenTool.h"
#include "game/levels/LevelSpace.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/PictureFit.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Rect;
using engine::Vector2;

struct Shape {
  const char* name;
  int width, height;
};

const Shape kShapes[] = {{"Tablet3x4", 600, 800}, {"Phone9x16", 450, 800}, {"Tall9x20", 360, 800}};

struct Part {
  std::string name;
  Rect world;
};

Rect BoundsOf(const engine::Quad& q) {
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const Vector2& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The fixtures boot at a window size of their own with no ad fill, and put
// the size, the banner and the ad network back afterwards.
void UseWindow(int width, int height) {
  engine::SetWindowSize(width, height);
  engine::AdNetworkSettings noAds;
  noAds.mode = engine::AdMode::NoFill;
  engine::AdNetwork::Configure(noAds);
}

void RestoreWindow() {
  engine::AdNetwork::Configure({});
  engine::SetWindowSize(0, 0);
  engine::Screen::bannerHeight = 0;
}

class ScreenShape : public ToolsBoot, public ::testing::WithParamInterface<Shape> {
 protected:
  // The layout of the game itself is checked with no banner up; the banner
  // test turns the ad network's fill back on.
  void SetUp() override {
    UseWindow(GetParam().width, GetParam().height);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    RestoreWindow();
  }

  Rect UiRect(const std::string& path) {
    engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
    EXPECT_NE(go, nullptr) << path;
    Vector2 corners[4];
    if (auto* rt = go ? go->rectTransform() : nullptr) rt->GetWorldCorners(corners);
    return BoundsOf(engine::Quad{{corners[0], corners[1], corners[2], corners[3]}});
  }

  // The picture card of the live level, of any kind.
  Rect CardRect() {
    Rect card;
    EXPECT_TRUE(LevelSpace::CardWorldRect(*GameplayManager::Ins->curLevel.Get(), card));
    return card;
  }

  Rect WindowRect() const {
    const engine::Camera* cam = engine::Camera::main();
    const Vector2 lo = cam->ScreenToWorldPoint({0, 0, 0}).xy();
    const Vector2 hi =
        cam->ScreenToWorldPoint({float(engine::Screen::width), float(engine::Screen::height), 0}).xy();
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  void ExpectLaidOut(const std::vector<Part>& parts) {
    const Rect window = WindowRect();
    for (const Part& p : parts) {
      EXPECT_GT(p.world.width, 0) << p.name;
      EXPECT_GE(p.world.x, window.x - 1e-3f) << p.name << " is cut off on the left";
      EXPECT_LE(p.world.x + p.world.width, window.x + window.width + 1e-3f)
          << p.name << " is cut off on the right";
      EXPECT_GE(p.world.y, window.y - 1e-3f) << p.name << " is cut off at the bottom";
      EXPECT_LE(p.world.y + p.world.height, window.y + window.height + 1e-3f)
          << p.name << " is cut off at the top";
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t k = i + 1; k < parts.size(); ++k)
        EXPECT_FALSE(Overlap(parts[i].world, parts[k].world))
            << parts[i].name << " overlaps " << parts[k].name;
  }
};

TEST_P(ScreenShape, GameplayPartsFitTheWindowWithoutOverlap) {
  BootToLevel(5);
  ASSERT_EQ(engine::Screen::width, GetParam().width);
  ASSERT_EQ(engine::Screen::height, GetParam().height);
  ASSERT_TRUE(Shown("Bottom/HintButton"));
  ExpectLaidOut({{"settings", UiRect("Top/SettingButton")},
                 {"replay", UiRect("Top/ReplayButton")},
                 {"level number", UiRect("Top/LevelBadge")},
                 {"question", UiRect("Top/CommentPanel")},
                 {"picture", CardRect()},
                 {"bar", UiRect("Bottom/ProgressBar")},
                 {"hint button", UiRect("Bottom/HintButton")}});

  // The developer panel takes the question's place and leaves the picture,
  // the bar and the buttons free.
  GoTo("5");
  Step(2);
  ASSERT_TRUE(Shown("DevPanel/Panel"));
  ExpectLaidOut({{"picture", CardRect()},
                 {"bar", UiRect("Bottom/ProgressBar")},
                 {"hint button", UiRect("Bottom/HintButton")},
                 {"level number", UiRect("Top/LevelBadge")},
                 {"developer panel", UiRect("DevPanel/Panel")}});

  // The next button takes the hint button's place after a win.
  GameplayManager::Ins->CheatWin();
  ASSERT_TRUE(StepUntil([this] { return Shown("Bottom/NextButton"); }, 4));
  ExpectLaidOut({{"picture", CardRect()},
                 {"bar", UiRect("Bottom/ProgressBar")},
                 {"next", UiRect("Bottom/NextButton")}});

  // No bars: the corners show the game, not the window's black.
  engine::Graphics* g = engine::Graphics::Current();
  ASSERT_NE(g, nullptr);
  const engine::Pixels screen = g->ReadScreen();
  ASSERT_EQ(screen.width, GetParam().width);
  for (const Vector2 corner : {Vector2{1, 1}, Vector2{float(screen.width - 2), float(screen.height - 2)}}) {
    const auto px = screen.At(int(corner.x), int(corner.y));
    EXPECT_GT(px.r + px.g + px.b, 3 * 60) << "dark bar at " << corner.x << "," << corner.y;
  }
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  engine::SaveScreenshot((dir / (std::string("level5_") + GetParam().name + ".png")).string());
}

// A running game takes a new window size at once: the canvas follows and the
// picture stays where a touch finds it.
TEST_P(ScreenShape, ARunningGameFollowsAResize) {
  BootToLevel(5);
  ASSERT_TRUE(engine::SetWindowSize(GetParam().height * 3 / 4, GetParam().height));
  Step(2);
  EXPECT_EQ(engine::Screen::width, GetParam().height * 3 / 4);
  const engine::Pixels screen = engine::Graphics::Current()->ReadScreen();
  EXPECT_EQ(screen.width, engine::Screen::width);
  EXPECT_EQ(screen.height, engine::Screen::height);
  ExpectLaidOut({{"picture", CardRect()},
                 {"bar", UiRect("Bottom/ProgressBar")},
                 {"hint", UiRect("Bottom/HintButton")}});
}

// The strip of a real banner stays the banner's: the game lays itself out in
// the window above it, and the strip shows the banner, not the game.
TEST_P(ScreenShape, TheBannerStripIsLeftFree) {
  engine::AdNetwork::Configure({});
  BootToLevel(5);
  for (int i = 0; i < 120 && engine::Screen::bannerHeight == 0; ++i) Step();
  const int strip = engine::Screen::bannerHeight;
  ASSERT_GT(strip, 0) << "the banner never came up";
  Step(2);
  const engine::Camera* cam = engine::Camera::main();
  const float stripTop = cam->ScreenToWorldPoint({0, float(strip), 0}).y;
  for (const Rect& r : {UiRect("Bottom/HintButton"), UiRect("Bottom/ProgressBar"), CardRect()})
    EXPECT_GE(r.y, stripTop - 1e-3f);
  // The banner itself fills the strip: inside the window, at every shape and
  // after the window changes shape while it is up.
  for (const bool resized : {false, true}) {
    if (resized) {
      engine::SetWindowSize(360, 900);
      Step(2);
    }
    const int band = engine::Screen::bannerHeight;
    const engine::GameObject* banner = engine::Scene::Active().Find("[TestAdNetwork]/Banner");
    ASSERT_NE(banner, nullptr);
    const Rect b = banner->rectTransform()->WorldBounds();
    const float bottom = cam->ScreenToWorldPoint({0, 0, 0}).y;
    const float top = cam->ScreenToWorldPoint({0, float(band), 0}).y;
    EXPECT_NEAR(b.y, bottom, 0.02f) << (resized ? "after the resize" : "");
    EXPECT_NEAR(b.y + b.height, top, 0.02f) << (resized ? "after the resize" : "");
  }
  engine::SetWindowSize(GetParam().width, GetParam().height);
  Step(2);
  // The same strip with the level hidden: nothing of the level reached it.
  const engine::Pixels with = engine::Graphics::Current()->ReadScreen();
  GameplayManager::Ins->curLevel.Get()->gameObject()->SetActive(false);
  Step();
  const engine::Pixels without = engine::Graphics::Current()->ReadScreen();
  for (const int x : {2, with.width / 2, with.width - 3}) {
    const auto a = with.At(x, strip / 2), b = without.At(x, strip / 2);
    EXPECT_EQ(a.r + a.g + a.b, b.r + b.g + b.b) << "the level drew over the banner strip at x " << x;
  }
}

// One level of each kind: the card grows to the room between the question
// and the bar, a margin from them and from the window's sides, and is never
// smaller than its 600 canvas units on the reference phone.
TEST_P(ScreenShape, ThePictureFillsTheRoomItHas) {
  BootToLevel(1);
  const float unit = 1 / engine::Screen::kUnitsPerWorldUnit;  // a canvas unit, world units
  const bool reference = std::string(GetParam().name) == "Phone9x16";
  for (const int level : {1, 5, 6, 13}) {
    GoToLevel(level);
    Step(2);
    const Rect card = CardRect(), question = UiRect("Top/CommentPanel"), bar = UiRect("Bottom/ProgressBar");
    const Rect window = WindowRect();
    const float top = question.y - (card.y + card.height), bottom = card.y - (bar.y + bar.height);
    const float left = card.x - window.x, right = window.x + window.width - (card.x + card.width);
    EXPECT_GE(std::min(top, bottom), PictureFit::kGap * unit - 1e-3f) << "level " << level;
    EXPECT_GE(std::min(left, right), PictureFit::kSideMargin * unit - 1e-3f) << "level " << level;
    EXPECT_NEAR(top, bottom, 1e-3f) << "level " << level << ": not centred between the question and the bar";
    // As large as the shape allows: the width or the height is used up.
    EXPECT_LT(std::min(top - PictureFit::kGap * unit, left - PictureFit::kSideMargin * unit), 1e-2f)
        << "level " << level << ": room left over on every side";
    EXPECT_NEAR(card.width, card.height, 1e-3f) << "level " << level << ": not scaled uniformly";
    EXPECT_GE(card.width / unit, 600 - 2) << "level " << level;
    if (!reference) {
      EXPECT_GT(card.width / unit, 600 * 1.05f) << "level " << level << " did not grow";
    }
  }
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  engine::SaveScreenshot((dir / (std::string("level13_") + GetParam().name + ".png")).string());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// A tall phone (9:20), where the picture is shown larger than it is laid
// out: gestures given in the level's own units win, as on the reference
// phone, because the tools measure in those units.
class TallPhone : public ToolsBoot {
 protected:
  void SetUp() override {
    UseWindow(360, 800);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    RestoreWindow();
  }
  // Level units of the live level -> world units.
  Vector2 L(float x, float y) const { return LevelSpace::ToWorld(*Level(), {x, y}); }
  std::vector<Vector2> L(std::initializer_list<Vector2> points) const {
    std::vector<Vector2> out;
    for (const Vector2& p : points) out.push_back(L(p.x, p.y));
    return out;
  }
  void Opened(int level) {
    BootToLevel(level);
    Step(2);
    ASSERT_GT(LevelSpace::Scale(*Level()), 1.08f) << "the picture did not grow at 9:20";
  }
};

// A path along y = 0 on a card, and a stroke of 3 level units that must be
// measured as 3: the same stroke measured on screen is longer than maxLength.
constexpr const char* kTightDrawLevel = R"({"version": 1, "base": "Templates/DrawLevel", "name": "Tight",
  "components": [{"type": "DrawLevelController", "levelComment": "Draw!", "minLength": 3, "maxLength": 3.2}],
  "children": [{"name": "World", "children": [{"name": "Picture", "children": [
    {"name": "Card", "components": [{"type": "SpriteRenderer", "sprite": "levels/card_meadow"}]},
    {"name": "Lane", "layer": "PassBox", "transform": {"position": [0, 0.05]},
     "components": [{"type": "BoxCollider2D", "size": [4, 0.7]}]}]}]}]})";

TEST_F(TallPhone, ADrawStrokeIsMeasuredInLevelUnits) {
  ServeLevel(900, kTightDrawLevel);
  Opened(900);
  const std::vector<Vector2> stroke = L({{-1.5f, 0}, {1.5f, 0}});
  Down(stroke[0]);
  for (int k = 1; k <= 30; ++k) Move(stroke[0] + (stroke[1] - stroke[0]) * (k / 30.f));
  EXPECT_NEAR(Armed<PenTool>().lineLong, 3.f, 1e-3f);
  Up(stroke[1]);
  StepSeconds(0.5f);
  EXPECT_TRUE(IsWin());
}

// The pen's line grows with the picture while its level is armed and goes
// back to the scene's width after it, so a second visit is not grown twice.
TEST_F(TallPhone, ThePenLineFollowsTheLevelAndIsGivenBack) {
  ServeLevel(900, kTightDrawLevel);
  Opened(900);
  const float scale = LevelSpace::Scale(*Level());
  const float sceneWidth = Tools().DrawLine->width;
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Down(L(-1.5f, 0));
    EXPECT_NEAR(Tools().DrawLine->width, sceneWidth * scale, 1e-5f);
    Up(L(-1.5f, 0));
    GoToLevel(1);
    EXPECT_FLOAT_EQ(Tools().DrawLine->width, sceneWidth);
    GoToLevel(900);
    Step(2);
  }
}

// Level 2's stored rub, in level units, wins; while the finger is down the
// stroke shows under it and not a finger's width beside it, so the eraser's
// mask lines up with the grown picture.
TEST_F(TallPhone, AnEraseStrokeInLevelUnitsWinsAndShowsUnderTheFinger) {
  Opened(2);
  StepSeconds(1.5f);  // the question mark's first bounce is over
  const std::vector<Vector2> rub =
      L({{-1.35f, -0.3f}, {-0.9f, -0.25f}, {0, -0.1f}, {0.9f, -0.25f}, {1.35f, -0.25f}});
  const engine::Camera* cam = engine::Camera::main();
  const auto pixel = [&](Vector2 world) {
    const Vector2 at = cam->WorldToScreenPoint(engine::Vector3(world)).xy();
    const engine::Pixels screen = engine::Graphics::Current()->ReadScreen();
    const auto px = screen.At(int(at.x), int(at.y));
    return px.r + px.g * 256 + px.b * 65536;
  };
  const Vector2 under = L(-0.45f, -0.275f), beside = L(-0.45f, 0.6f);
  const int underBefore = pixel(under), besideBefore = pixel(beside);
  Down(rub[0]);
  for (size_t i = 1; i < rub.size(); ++i)
    for (int k = 1; k <= 8; ++k) Move(rub[i - 1] + (rub[i] - rub[i - 1]) * (k / 8.f));
  Step();
  EXPECT_NE(pixel(under), underBefore) << "the stroke does not show under the finger";
  EXPECT_EQ(pixel(beside), besideBefore) << "the stroke shows beside the finger";
  Up(rub.back());
  StepSeconds(0.5f);
  EXPECT_TRUE(IsWin());
}

// Level 1's crown, dragged from its place to the lion in level units (its
// canvas units / 128), wins.
TEST_F(TallPhone, AMoveInLevelUnitsWins) {
  Opened(1);
  const Vector2 crown = L(0, -200 / 128.f), lion = L(200 / 128.f, 95 / 128.f);
  Down(crown);
  for (int k = 1; k <= 20; ++k) Move(crown + (lion - crown) * (k / 20.f));
  Up(lion);
  StepSeconds(0.5f);
  EXPECT_TRUE(IsWin());
}

}  // namespace

// A window resized while the game runs lays the screen out as a fresh start
// at the new size does: the picture, the question and the bar in the same
// places, with the banner up.
class ResizedWindow : public ToolsBoot {
 protected:
  void TearDown() override {
    ToolsBoot::TearDown();
    RestoreWindow();
  }
  struct Layout {
    Rect card, question, bar, hint;
  };
  Layout LayoutNow() {
    const auto ui = [](const std::string& path) {
      engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
      EXPECT_NE(go, nullptr) << path;
      return go ? go->rectTransform()->WorldBounds() : Rect{};
    };
    Layout l;
    EXPECT_TRUE(LevelSpace::CardWorldRect(*GameplayManager::Ins->curLevel.Get(), l.card));
    l.question = ui("Top/CommentPanel");
    l.bar = ui("Bottom/ProgressBar");
    l.hint = ui("Bottom/HintButton");
    return l;
  }
  Layout BootAndSettle(int width, int height) {
    engine::SetWindowSize(width, height);
    engine::AdNetwork::Configure({});
    BootToLevel(5);
    EXPECT_TRUE(StepUntil([] { return engine::Screen::bannerHeight > 0; }, 4)) << "no banner came up";
    Step(2);
    return LayoutNow();
  }
};

TEST_F(ResizedWindow, PlacesThePictureAsAFreshStartAtThatSize) {
  const Layout fresh = BootAndSettle(360, 900);
  const std::string shots = (std::filesystem::path(TR_BUILD_DIR) / "test-shots").string();
  std::filesystem::create_directories(shots);
  engine::SaveScreenshot(shots + "/level5_fresh_360x900.png");
  ToolsBoot::TearDown();
  ToolsBoot::SetUp();

  BootAndSettle(450, 800);
  engine::SetWindowSize(360, 900);
  Step(3);
  engine::SaveScreenshot(shots + "/level5_resized_to_360x900.png");
  const Layout resized = LayoutNow();
  const auto same = [](const char* what, const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
    EXPECT_NEAR(a.width, b.width, 0.01f) << what;
    EXPECT_NEAR(a.height, b.height, 0.01f) << what;
  };
  same("picture", resized.card, fresh.card);
  same("question", resized.question, fresh.question);
  same("bar", resized.bar, fresh.bar);
  same("hint button", resized.hint, fresh.hint);
}
