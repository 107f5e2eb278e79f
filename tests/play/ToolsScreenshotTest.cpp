// What the player sees of the tools on real levels: the pen's line while it
// is drawn, and the picture under the eraser's strokes. The PNGs are kept in
// the temporary folder "touchriddles-shots" for a person to look at.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/res/Resources.h"
#include "game/core/BaseLevelController.h"
#include "game/levels/DrawLevelController.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / "touchriddles-shots";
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

// The shipped draw level where the bee flies to the flower, found by its
// file rather than by number, so levels can be renumbered; 0 when none.
int BeeLevel() {
  for (int n = 1;; ++n) {
    const std::string path = "Levels/Level" + std::to_string(n);
    if (!engine::Resources::Exists(path)) return 0;
    const std::string text = engine::Resources::Load(path)->json().dump();
    if (text.find(R"("type":"DrawLevelController")") != std::string::npos &&
        text.find(R"("name":"Bee")") != std::string::npos)
      return n;
  }
}

using ToolsScreens = ToolsBoot;

TEST_F(ToolsScreens, DrawLevelMidStrokeShowsTheLine) {
  const int number = BeeLevel();
  ASSERT_GT(number, 0) << "no shipped draw level has the bee";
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

TEST_F(ToolsScreens, EraseLevelAfterAPartialRubShowsTheHole) {
  BootToLevel(2);
  const auto stroke = LevelChecker::SolutionOf(*Level()).front().points;
  Step(2);
  const engine::Pixels before = engine::Graphics::Current()->ReadScreen();
  // Rub the first half of the way, then lift: a failed stroke, but the rubbed
  // part stays rubbed.
  Down(stroke[0]);
  for (size_t i = 1; i < 3; ++i)
    for (float t = 0.1f; t <= 1.001f; t += 0.1f) Move(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * t);
  Up(stroke[2]);
  Step(2);
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("erase_partial_rub.png")));
  const engine::Pixels after = engine::Graphics::Current()->ReadScreen();
  const Vector2 rubbed = stroke[1];
  const Vector2 untouched = stroke[3] + Vector2{0, 0.6f};
  EXPECT_GT(Difference(PixelAt(before, rubbed), PixelAt(after, rubbed)), 60)
      << "the fog is gone where rubbed";
  EXPECT_LT(Difference(PixelAt(before, untouched), PixelAt(after, untouched)), 10) << "and stays elsewhere";
}

TEST_F(ToolsScreens, SolvedDrawLevelFliesTheBeeToTheFlower) {
  const int number = BeeLevel();
  ASSERT_GT(number, 0) << "no shipped draw level has the bee";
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
  const engine::Transform* bee = anim->transform()->Find("Bee");
  const engine::Transform* flower = draw->transform()->Find("World/Picture/Flower");
  ASSERT_TRUE(bee && flower);
  EXPECT_LT(Vector2::Distance(bee->position().xy(), flower->position().xy()), 0.4f);
  EXPECT_TRUE(engine::SaveScreenshot(ShotPath("draw_solved.png")));
}

}  // namespace
