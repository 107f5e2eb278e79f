// What the player sees of the tools on real levels: the pen's line while it
// is drawn, and the picture under the eraser's strokes. The PNGs are kept in
// the build folder's "test-shots" for a person to look at.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/draw/DrawRoutes.h"
#include "game/kinds/draw/PenTool.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/levels/format/LevelFacts.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

engine::Pixels::RGBA PixelAt(const engine::Pixels& screen, Vector2 world) {
  const Vector2 px = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
  return screen.At(static_cast<int>(px.x), static_cast<int>(px.y));
}

int Difference(engine::Pixels::RGBA a, engine::Pixels::RGBA b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The shipped draw level where the meatball rolls to the fork, found by its
// file rather than by number, so levels can be renumbered; 0 when none.
int MeatballLevel() {
  for (int n = 1;; ++n) {
    const std::string path = "Levels/Level" + std::to_string(n);
    if (!engine::Resources::Exists(path)) return 0;
    const std::string text = engine::Resources::Load(path)->json().dump();
    if (text.find(R"("type":"DrawLevelController")") != std::string::npos &&
        text.find(R"("name":"Meatball")") != std::string::npos)
      return n;
  }
}

using ToolsScreens = ToolsBoot;

TEST_F(ToolsScreens, DrawLevelMidStrokeShowsTheLine) {
  const int number = MeatballLevel();
  ASSERT_GT(number, 0) << "no shipped draw level has the meatball";
  BootToLevel(number);
  const auto stroke = LevelChecker::SolutionOf(*Level()).front().points;
  Down(stroke[0]);
  const Vector2 mid = stroke[1] + (stroke[2] - stroke[1]) * 0.5f;
  for (float t = 0.1f; t <= 1.001f; t += 0.1f) Move(stroke[0] + (stroke[1] - stroke[0]) * t);
  for (float t = 0.1f; t <= 0.5001f; t += 0.1f) Move(stroke[1] + (stroke[2] - stroke[1]) * t);
  Step();
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("draw_mid_stroke.png")));
  const engine::Pixels screen = engine::Graphics::Current()->ReadScreen();
  // The line's pink lies under the stroke, and the pen is out.
  const engine::Pixels::RGBA onLine = PixelAt(screen, (stroke[1] + mid) * 0.5f);
  EXPECT_GT(onLine.r, 200);
  EXPECT_LT(onLine.g, 120);
  EXPECT_TRUE(Tools().toolTransform()->gameObject()->activeSelf());
  Up(mid);
}

// A stroke that misses points is taken back where the player sees it: the
// hole shows while the finger rubs, the cover fades back over it after the
// lift, a cue says what went wrong, and the bar is empty again.
TEST_F(ToolsScreens, FailedEraseStrokeRecoversThePictureAndSaysWhy) {
  struct Case {
    const char* name;
    bool leaveArea;
  };
  const Case cases[] = {{"missed_points", false}, {"left_area", true}};
  BootToLevel(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoToLevel(2);
    // Level 2 teaches the eraser: the tutorial hand's own trail would rub
    // the picture again after the lift.
    if (TutorialController* hand = GameplayUIController::Ins->TutorialHand.Get()) hand->StopTutorial();
    auto* erase = dynamic_cast<EraseLevelController*>(Level());
    ASSERT_NE(erase, nullptr);
    const auto stroke = LevelChecker::SolutionOf(*Level()).front().points;
    Step(2);
    const engine::Pixels before = engine::Graphics::Current()->ReadScreen();
    // Rub the first part of the way; maybe run off the picture; lift.
    Down(stroke[0]);
    for (size_t i = 1; i < 3; ++i)
      for (float t = 0.1f; t <= 1.001f; t += 0.1f) Move(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * t);
    if (c.leaveArea)
      for (float y = 0.2f; y <= 3.001f; y += 0.2f) Move(stroke[2] + Vector2{0, y});
    Step();
    const Vector2 rubbed = stroke[1];
    EXPECT_GT(Difference(PixelAt(before, rubbed), PixelAt(engine::Graphics::Current()->ReadScreen(), rubbed)),
              60)
        << "the fog is gone under the finger";
    Up(c.leaveArea ? stroke[2] + Vector2{0, 3} : stroke[2]);
    EXPECT_FALSE(IsWin());
    EXPECT_EQ(BarText(), "0%");
    const engine::Text* cue = GameplayUIController::Ins->FailCue.Get();
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(cue->gameObject()->activeInHierarchy());
    EXPECT_EQ(cue->text, LevelCueText(*Level()));
    EXPECT_FALSE(cue->text.empty());
    Step(3);
    if (!c.leaveArea) {
      ASSERT_TRUE(engine::SaveScreenshot(ShotPath("erase_failed_stroke_fading.png")));
    }
    // Past the fade and the failure mark's moment; the cue is still up.
    StepSeconds(1.f);
    if (!c.leaveArea) {
      ASSERT_TRUE(engine::SaveScreenshot(ShotPath("erase_failed_stroke_cue.png")));
    }
    EXPECT_LT(Difference(PixelAt(before, rubbed), PixelAt(engine::Graphics::Current()->ReadScreen(), rubbed)),
              12)
        << "the fog is back where it was rubbed";
    // The cue goes by itself, and the whole way still solves the level.
    StepSeconds(2);
    EXPECT_FALSE(cue->gameObject()->activeInHierarchy());
    Stroke(stroke);
    EXPECT_TRUE(IsWin());
  }
}

TEST_F(ToolsScreens, SolvedDrawLevelRollsTheMeatballToTheFork) {
  const int number = MeatballLevel();
  ASSERT_GT(number, 0) << "no shipped draw level has the meatball";
  BootToLevel(number);
  Stroke(LevelChecker::SolutionOf(*Level()).front().points);
  ASSERT_TRUE(IsWin());
  auto* draw = dynamic_cast<DrawLevelController*>(Level());
  ASSERT_NE(draw, nullptr);
  engine::CharacterAnimation* anim = draw->Anim.Get();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->currentAnimation(), "solve");
  Step(120);
  EXPECT_EQ(anim->currentAnimation(), "end");
  const engine::Transform* meatball = anim->transform()->Find("Meatball");
  const engine::Transform* fork = anim->transform()->Find("Fork");
  ASSERT_TRUE(meatball && fork);
  EXPECT_LT(Vector2::Distance(meatball->position().xy(), fork->position().xy()), 0.4f);
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("draw_solved.png")));
}

// The cow jumps the arc the player drew over the moon in the pond, low or
// high, and lands on the far bank either way.
TEST_F(ToolsScreens, SolvedCowJumpsTheArcThePlayerDrew) {
  engine::AdNetworkSettings noAds;  // no interstitial between the two jumps
  noAds.mode = engine::AdMode::NoFill;
  engine::AdNetwork::Configure(noAds);
  BootToLevel(17);
  const auto* routes = Level()->gameObject()->GetComponent<DrawRoutes>();
  auto* draw = dynamic_cast<DrawLevelController*>(Level());
  ASSERT_TRUE(routes && draw && draw->HintLine() && !routes->routes.empty());
  ASSERT_EQ(draw->followStroke, "Cow");
  struct Case {
    const char* name;
    std::vector<Vector2> stroke;  // the hint line's units
    bool high;
  };
  const std::vector<Case> cases = {{"the low arc", LevelChecker::SolutionOf(*draw).front().points, false},
                                   {"the high arc", routes->routes.back(), true}};
  float lowTop = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayUIController::Ins->EndWinPresentation();
    GoToLevel(17);
    draw = dynamic_cast<DrawLevelController*>(Level());
    ASSERT_NE(draw, nullptr);
    const engine::LineRenderer* line = draw->HintLine();
    std::vector<Vector2> world = c.stroke;
    if (c.high)
      for (Vector2& p : world) p = line->transform()->TransformPoint(p);
    Stroke(world);
    ASSERT_TRUE(IsWin());
    const engine::Transform* cow = draw->Anim->transform()->Find("Cow");
    const engine::Transform* pond = draw->transform()->Find("World/Picture/Pond");
    ASSERT_TRUE(cow && pond);
    // Halfway through "solve" the cow is over the pond, as high as the drawn arc.
    StepSeconds(0.8f);
    const Vector2 top = line->transform()->InverseTransformPoint(cow->position().xy());
    const Vector2 water = line->transform()->InverseTransformPoint(pond->position().xy());
    EXPECT_NEAR(top.x, water.x, 0.6f);
    if (c.high)
      EXPECT_GT(top.y, lowTop + 0.5f) << "the high jump at " << top.y << ", the low one at " << lowTop;
    else
      lowTop = top.y;
    StepSeconds(1.2f);
    EXPECT_EQ(draw->Anim->currentAnimation(), "end");
    const Vector2 landed = line->transform()->InverseTransformPoint(cow->position().xy());
    EXPECT_GT(landed.x, water.x + 1.f) << "on the far bank";
  }
  engine::AdNetwork::Configure({});
}

}  // namespace

namespace {

// A stroke that does not count stays a moment where it was drawn, red, and
// fades out, while the failure mark pops up; then the level is as before.
TEST_F(ToolsScreens, FailedDrawStrokeFlashesRedAndFades) {
  BootToLevel(6);
  const auto path = LevelChecker::SolutionOf(*Level()).front().points;
  // Half the way: on the path, but too short to count.
  std::vector<Vector2> half(path.begin(), path.begin() + static_cast<long>(path.size() / 2));
  ASSERT_GE(half.size(), 2u);
  Stroke(half);
  Step(2);
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(BarText(), "0%");
  engine::LineRenderer* line = Tools().DrawLine.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_GE(line->positionCount(), 2);
  EXPECT_GT(line->color.r, 0.8f);
  EXPECT_LT(line->color.g, 0.4f);
  EXPECT_TRUE(Shown("Marks/FailMark")) << "the failure mark shows";
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("draw_failed_stroke_level6.png")));
  StepSeconds(PenTool::kFailFadeSeconds + 0.05f);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_FLOAT_EQ(line->color.a, 1.f);
  StepSeconds(1.5f);
  EXPECT_FALSE(Shown("Marks/FailMark"));
  // The next stroke draws in the pen's own colour and still wins.
  Stroke(path);
  EXPECT_TRUE(IsWin());
}

}  // namespace

namespace {

// The question marks of a level the player still sees: objects named
// "Question" or "Base" that are shown, and any shown "❓" sprite.
std::vector<std::string> ShownQuestionMarks(const engine::GameObject& level) {
  std::vector<std::string> shown;
  for (const engine::Transform* t : level.GetComponentsInChildren<engine::Transform>()) {
    const engine::GameObject& go = *t->gameObject();
    const auto* image = go.GetComponent<engine::Image>();
    const auto* sprite = go.GetComponent<engine::SpriteRenderer>();
    const bool mark =
        (image && image->isActiveAndEnabled() && image->sprite.find("❓") != std::string::npos) ||
        (sprite && sprite->isActiveAndEnabled() && sprite->sprite.find("❓") != std::string::npos);
    if (mark || go.name == "Question" || go.name == "Base") shown.push_back(go.Path());
  }
  return shown;
}

// Every level, solved with its own solution as a player's touches (draw and
// erase strokes, the lens's rests, drags): the riddle's question marks are
// gone. The PNGs are for a person to look at: the answer must show.
TEST_F(ToolsScreens, SolvedStateOfEveryLevelShowsTheAnswer) {
  engine::AdNetworkSettings noAds;  // no interstitial between the levels
  noAds.mode = engine::AdMode::NoFill;
  engine::AdNetwork::Configure(noAds);
  engine::Prefs::SetInt("IsRate", 1);  // no rate popup over the fifth level
  BootToLevel(1);
  const int levels = GameplayManager::Ins->CountLevels(1000);
  ASSERT_GE(levels, 30);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    GameplayUIController::Ins->EndWinPresentation();  // no waiting out each win presentation
    GoToLevel(n);
    Step(2);
    const std::vector<CheckGesture> solution = LevelChecker::SolutionOf(*Level());
    ASSERT_FALSE(solution.empty());
    for (const CheckGesture& g : solution)
      if (!IsWin()) levelcheck::PlayGesture(g);
    ASSERT_TRUE(IsWin());
    StepSeconds(2.5f);
    EXPECT_EQ(ShownQuestionMarks(*Level()->gameObject()), std::vector<std::string>{})
        << "a question mark stays after the answer";
    ASSERT_TRUE(engine::SaveScreenshot(ShotPath("solved_level" + std::to_string(n) + ".png")));
  }
  engine::AdNetwork::Configure({});
}

}  // namespace
