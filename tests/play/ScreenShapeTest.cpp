// The gameplay screen on the shapes players hold: a tablet (3:4), the usual
// phone (9:16) and a tall phone (9:20). Every part the player needs must lie
// inside the window, none may cover another, and the canvas must fill the
// window with no bars. The PNGs are kept in the temporary folder
// "touchriddles-shots" for a person to look at.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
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

class ScreenShape : public ToolsBoot, public ::testing::WithParamInterface<Shape> {
 protected:
  // The layout of the game itself is checked with no banner up; the banner
  // test turns the ad network's fill back on.
  void SetUp() override {
    engine::SetWindowSize(GetParam().width, GetParam().height);
    engine::AdNetworkSettings noAds;
    noAds.mode = engine::AdMode::NoFill;
    engine::AdNetwork::Configure(noAds);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    engine::AdNetwork::Configure({});
    engine::SetWindowSize(0, 0);
    engine::Screen::bannerHeight = 0;
  }

  Rect UiRect(const std::string& path) {
    engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
    EXPECT_NE(go, nullptr) << path;
    Vector2 corners[4];
    if (auto* rt = go ? go->rectTransform() : nullptr) rt->GetWorldCorners(corners);
    return BoundsOf(engine::Quad{{corners[0], corners[1], corners[2], corners[3]}});
  }

  // The picture card of the live level: the sprite named "Card".
  Rect CardRect() {
    engine::GameObject* card = GameplayManager::Ins->curLevel->gameObject()->Find("World/Picture/Card");
    EXPECT_NE(card, nullptr);
    auto* sprite = card ? card->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return {};
    return BoundsOf(engine::Quad::FromTransform(*card->transform(), sprite->DrawSize(), sprite->pivot));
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
  StepSeconds(2.2f);
  ASSERT_TRUE(Shown("Bottom/NextButton"));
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
  const auto dir = std::filesystem::temp_directory_path() / "touchriddles-shots";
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

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
