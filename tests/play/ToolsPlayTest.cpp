// The pen and the eraser played through the real main scene: touches go in
// through the input queue as a finger would, and the test reads what the
// player gets: the win, the bar, the buzz, the sound, the stroke on screen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/draw/PenTool.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/erase/EraserTool.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

// A straight path 4 units long along y = 0 (world units from the level root).
constexpr const char* kDrawFixture = R"({"version": 1, "name": "DrawFixture",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "DrawLevelController", "levelComment": "Draw along the path!",
                  "minLength": 2, "maxLength": 3.5, "Hint": "#World/Hint", "Win": "#World/Win", "Base": "#World/Base"}],
  "children": [{"name": "World", "transform": {"scale": [128, 128]}, "children": [
    {"name": "Path", "layer": 7, "components": [{"type": "BoxCollider2D", "size": [4, 0.6]}]},
    {"name": "Hint"}, {"name": "Win"}, {"name": "Base"}]}]})";

// An erase area 4 x 2 with three pass points in a row and a pair close
// enough for one circle to cover both.
constexpr const char* kEraseFixture = R"({"version": 1, "name": "EraseFixture",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "EraseLevelController", "levelComment": "Rub it away!",
                  "Point": ["#World/P0", "#World/P1", "#World/P2", "#World/P3", "#World/P4"],
                  "Hint": "#World/Hint", "Base": "#World/Base", "MaskObject": "#Mask"}],
  "children": [
    {"name": "World", "transform": {"scale": [128, 128]}, "children": [
      {"name": "Area", "layer": 7, "components": [{"type": "BoxCollider2D", "size": [4, 2]}]},
      {"name": "P0", "layer": 6, "transform": {"position": [-1, 0]}, "components": [{"type": "CircleCollider2D", "radius": 0.15}]},
      {"name": "P1", "layer": 6, "transform": {"position": [0, 0]}, "components": [{"type": "CircleCollider2D", "radius": 0.15}]},
      {"name": "P2", "layer": 6, "transform": {"position": [1, 0]}, "components": [{"type": "CircleCollider2D", "radius": 0.15}]},
      {"name": "P3", "layer": 6, "transform": {"position": [-1.5, 0.65]}, "components": [{"type": "CircleCollider2D", "radius": 0.15}]},
      {"name": "P4", "layer": 6, "transform": {"position": [-1.5, 0.95]}, "components": [{"type": "CircleCollider2D", "radius": 0.15}]},
      {"name": "Hint"}, {"name": "Base"}]},
    {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "RawImage", "color": [1, 1, 1, 0], "raycastTarget": false}]}]})";

constexpr int kDraw = 901;
constexpr int kErase = 902;

class ToolsPlay : public ToolsBoot {
 protected:
  void Open(int level) {
    ServeLevel(kDraw, kDrawFixture);
    ServeLevel(kErase, kEraseFixture);
    BootToLevel(level);
    origin = Level()->transform()->position().xy();
  }
  Vector2 At(float x, float y) const { return origin + Vector2{x, y}; }
  std::vector<Vector2> At(std::initializer_list<Vector2> points) const {
    std::vector<Vector2> out;
    for (const Vector2 p : points) out.push_back(origin + p);
    return out;
  }
  EraseLevelController& Erase() const { return *dynamic_cast<EraseLevelController*>(Level()); }
  int EnabledPoints() const {
    int n = 0;
    for (const auto& p : Erase().Point) n += p->enabled() ? 1 : 0;
    return n;
  }
  Vector2 origin;
};

// --- the pen --------------------------------------------------------------

TEST_F(ToolsPlay, PenStrokeOnThePathWithinBoundsWins) {
  Open(kDraw);
  Down(At(-1.5f, 0));
  EXPECT_TRUE(Tools().IsTouched);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(Tools().toolTransform()->gameObject()->activeSelf());  // the pen shows at the landing
  EXPECT_FALSE(Tools().IsToolSoundPlaying());                        // no sound before it moves
  Move(At(-1.4f, 0));
  EXPECT_TRUE(Tools().IsToolSoundPlaying());
  for (float x = -1.3f; x <= 1.01f; x += 0.1f) Move(At(x, 0));
  EXPECT_NEAR(Armed<PenTool>().lineLong, 2.5f, 1e-3);
  EXPECT_FLOAT_EQ(bars.back().first, 1.f);  // 2.5 is past 0.85 x 2
  Up(At(1.0f, 0));
  EXPECT_TRUE(IsWin());
  EXPECT_FALSE(Tools().IsToolSoundPlaying());
  EXPECT_FALSE(Tools().toolTransform()->gameObject()->activeSelf());
  EXPECT_EQ(Tools().DrawLine->positionCount(), 0);
  EXPECT_EQ(resumes, 1);

  // After the win the tools take nothing more.
  const size_t barsAtWin = bars.size();
  Stroke(At({{-1.5f, 0}, {1.5f, 0}}));
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_EQ(bars.size(), barsAtWin);
}

TEST_F(ToolsPlay, StrokeThatLeavesThePathStopsReportingAndNeverWins) {
  Open(kDraw);
  Down(At(-1.8f, 0));
  Move(At(-1.0f, 0));
  const size_t reportsOnPath = bars.size();
  Move(At(-0.5f, 1.5f));  // off the path
  EXPECT_FALSE(Armed<PenTool>().IsClear);
  for (float x = -0.5f; x <= 1.6f; x += 0.1f) Move(At(x, 0));  // back on it, long enough
  EXPECT_EQ(bars.size(), reportsOnPath);                       // nothing reported after leaving
  const int buzzes = engine::Device::VibrateCount();
  Up(At(1.6f, 0));
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(engine::Device::VibrateCount(), buzzes + 1);
  ASSERT_FALSE(bars.empty());
  EXPECT_FLOAT_EQ(bars.back().first, 0.f);
  // A stroke off the path is a failed attempt like any other: the hint
  // hand comes up and the failure mark shows for a while.
  if (engine::GameObject* hand = GameplayManager::Ins->HintHand.Get()) {
    EXPECT_TRUE(hand->activeSelf());
  }
  EXPECT_TRUE(GameplayUIController::Ins->FailMark->gameObject()->activeSelf());
  StepSeconds(0.6f);
  EXPECT_TRUE(GameplayUIController::Ins->FailMark->gameObject()->activeSelf());
}

TEST_F(ToolsPlay, RejectedStrokesLeaveAnEmptyBar) {
  Open(kDraw);
  struct Case {
    const char* what;
    std::vector<Vector2> stroke;
  };
  const Case cases[] = {
      {"a tap on the path", At({{0, 0}, {0, 0}})},
      {"too short", At({{-1, 0}, {-0.2f, 0}})},
      {"longer than maxLength, full bar on the way", At({{-1.9f, 0}, {1.9f, 0}, {-0.1f, 0}})},
  };
  for (const Case& c : cases) {
    bars.clear();
    Stroke(c.stroke);
    EXPECT_FALSE(IsWin()) << c.what;
    ASSERT_FALSE(bars.empty()) << c.what;
    EXPECT_FLOAT_EQ(bars.back().first, 0.f) << c.what;
  }
  // The long stroke showed 100% while it was drawn.
  EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](const auto& b) { return b.first == 1.f; }));
}

TEST_F(ToolsPlay, TouchThatStartsOnAButtonNeverReachesTheTools) {
  Open(kDraw);
  engine::Button* button = GameplayUIController::Ins->SettingButton.Get();
  ASSERT_NE(button, nullptr);
  Vector2 corners[4];
  button->gameObject()->rectTransform()->GetWorldCorners(corners);
  const Vector2 onButton = (corners[0] + corners[2]) * 0.5f;
  Down(onButton);
  Move(At(-1.0f, 0));
  Move(At(1.0f, 0));
  Up(At(1.0f, 0));
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(resumes, 0);
  EXPECT_TRUE(bars.empty());
  EXPECT_EQ(Tools().DrawLine->positionCount(), 0);
}

TEST_F(ToolsPlay, SecondFingerIsNeverRead) {
  Open(kDraw);
  Down(At(-1.5f, 0), 0);
  Down(At(5, 5), 1);
  Move(At(-1.0f, 0), 0);
  Move(At(0.5f, 2), 1);  // the second finger wanders off the path
  for (float x = -0.9f; x <= 1.01f; x += 0.1f) Move(At(x, 0), 0);
  EXPECT_TRUE(Armed<PenTool>().IsClear);
  Up(At(1.0f, 0), 0);
  EXPECT_TRUE(IsWin());
}

TEST_F(ToolsPlay, CanceledTouchEndsTheStrokeWithoutAVerdict) {
  Open(kDraw);
  Down(At(-1.5f, 0));
  for (float x = -1.4f; x <= 0.51f; x += 0.1f) Move(At(x, 0));
  ASSERT_TRUE(Tools().IsToolSoundPlaying());
  engine::Input::CancelAll();  // the window lost focus
  Step();
  EXPECT_FALSE(Tools().IsToolSoundPlaying());
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_EQ(Tools().DrawLine->positionCount(), 0);
  EXPECT_FALSE(Tools().toolTransform()->gameObject()->activeSelf());
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(IsWin());
  EXPECT_FLOAT_EQ(bars.back().first, 0.f);
  // The next stroke starts clean and can win.
  Stroke(At({{-1.5f, 0}, {1.0f, 0}}));
  EXPECT_TRUE(IsWin());
}

TEST_F(ToolsPlay, EraserStrokeOverEveryPointWins) {
  Open(kErase);
  Down(At(-1.5f, 0.8f));  // one circle over the pair: both count
  EXPECT_EQ(Armed<EraserTool>().numPointPass, 2);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_FLOAT_EQ(bars[0].first, 0.2f);
  EXPECT_FLOAT_EQ(bars[1].first, 0.4f);
  EXPECT_TRUE(bars[1].second);
  for (const Vector2 p : At({{-1.2f, 0.4f}, {-1, 0}, {-0.5f, 0}, {0, 0}, {0.5f, 0}, {1, 0}})) Move(p);
  EXPECT_TRUE(Tools().IsToolSoundPlaying());
  EXPECT_EQ(Armed<EraserTool>().numPointPass, 5);
  EXPECT_EQ(EnabledPoints(), 0);
  Up(At(1, 0));
  EXPECT_TRUE(IsWin());
  EXPECT_FALSE(Tools().IsToolSoundPlaying());
  EXPECT_EQ(EnabledPoints(), 0);  // a won level keeps them off
}

TEST_F(ToolsPlay, PointCrossedTwiceCountsOnce) {
  Open(kErase);
  Stroke(At({{-1, 0}, {0, 0}, {-1, 0}, {0, 0}}));
  const std::vector<float> expected = {0.2f, 0.4f, 0.f};  // two crossings, then the failed check
  ASSERT_EQ(bars.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(bars[i].first, expected[i]);
}

TEST_F(ToolsPlay, StrokeThatLeavesTheAreaFailsAndBuzzesOnce) {
  Open(kErase);
  engine::Device::ClearRecords();
  Down(At(-1.5f, 0.8f));
  for (const Vector2 p : At({{-1, 0}, {0, 0}, {0, 1.6f}, {1, 0}})) Move(p);  // leaves, comes back
  EXPECT_FALSE(Armed<EraserTool>().IsClear);
  EXPECT_EQ(Armed<EraserTool>().numPointPass, 4);  // the last point, after leaving, is not counted
  EXPECT_TRUE(Erase().Point[2]->enabled());
  Up(At(1, 0));
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(EnabledPoints(), 5);
  EXPECT_FLOAT_EQ(bars.back().first, 0.f);
  // The eraser and the failed check both ask for it in the same frame: one buzz, one log line.
  EXPECT_EQ(engine::Device::VibrateCount(), 1);
  int lines = 0;
  for (const engine::LogLine& l : engine::Log::Captured()) lines += l.text == "Vibrate" ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(ToolsPlay, StrokeLandingOutsideTheAreaCountsNothing) {
  Open(kErase);
  Down(At(0, 1.7f));
  for (const Vector2 p : At({{-1, 0}, {0, 0}, {1, 0}})) Move(p);
  EXPECT_EQ(Armed<EraserTool>().numPointPass, 0);
  Up(At(1, 0));
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(EnabledPoints(), 5);
}

TEST_F(ToolsPlay, CanceledEraserStrokeHandsThePointsBack) {
  Open(kErase);
  Down(At(-1, 0));
  Move(At(0, 0));
  EXPECT_EQ(EnabledPoints(), 3);
  engine::Input::CancelAll();
  Step();
  EXPECT_EQ(EnabledPoints(), 5);
  EXPECT_FALSE(Tools().IsToolSoundPlaying());
  EXPECT_EQ(Tools().EraseLine->positionCount(), 0);
  EXPECT_FALSE(IsWin());
}

}  // namespace
