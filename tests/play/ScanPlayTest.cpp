// The scan lens played through the real main scene: touches go in through
// the input queue, the lens floats a unit above the finger, and the test
// reads the reports the level gets (through the bar), the win, and where the
// found items fly.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

// A star target at (1, 0.5) and a moon at (-1.2, 0.5) (world units from the
// level's centre), a lens, and a tray of three boxes along the bottom.
std::string ScanFixture(bool findItem, int numItem) {
  return R"({"version": 1, "name": "ScanFixture",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ScanLevelController", "levelComment": "Find them!",
    "numItem": )" +
         std::to_string(numItem) + R"(, "IsFindItem": )" + (findItem ? "true" : "false") + R"(,
    "Hint": "#World/Hint", "Base": "#World/Base", "Win": "#World/Win", "ScanTool": "#Lens",
    "FindItem": ["#World/Items/Star", "#World/Items/Moon", "#World/Items/Sun"],
    "ItemBox": ["#Tray/Box0", "#Tray/Box1", "#Tray/Box2"]}],
  "children": [
    {"name": "World", "transform": {"scale": [128, 128]}, "children": [
      {"name": "Hint"}, {"name": "Base"}, {"name": "Win"},
      {"name": "Items", "children": [
        {"name": "Star", "layer": 6, "transform": {"position": [1, 0.5]},
         "components": [{"type": "CircleCollider2D", "radius": 0.3}]},
        {"name": "Moon", "layer": 6, "transform": {"position": [-1.2, 0.5]},
         "components": [{"type": "CircleCollider2D", "radius": 0.3}]},
        {"name": "Sun", "layer": 6, "transform": {"position": [0, 2]},
         "components": [{"type": "CircleCollider2D", "radius": 0.3}]}]}]},
    {"name": "Lens", "rect": {"sizeDelta": [120, 120]}},
    {"name": "Tray", "rect": {"anchoredPosition": [0, -384]}, "children": [
      {"name": "Box0", "rect": {"anchoredPosition": [-128, 0]}},
      {"name": "Box1", "rect": {"anchoredPosition": [0, 0]}},
      {"name": "Box2", "rect": {"anchoredPosition": [128, 0]}}]}]})";
}

constexpr int kPlain = 911;
constexpr int kFind = 912;

class ScanPlay : public ToolsBoot {
 protected:
  void Open(int level, int numItem) {
    ServeLevel(kPlain, ScanFixture(false, numItem));
    ServeLevel(kFind, ScanFixture(true, numItem));
    BootToLevel(level);
    origin = Level()->transform()->position().xy();
  }
  ScanLevelController& Scan() const { return *dynamic_cast<ScanLevelController*>(Level()); }
  // Where the finger goes for the lens to sit at p (level coordinates).
  Vector2 LensAt(float x, float y) const { return origin + Vector2{x, y - LensTool::kLift}; }
  // Steps one frame without a touch event: a finger that is down rests.
  void Rest(int frames = 1) { Step(frames); }
  // The running count of the last report (the bar shows count / numItem).
  int Reports() const { return static_cast<int>(bars.size()); }
  int LastCount(int numItem) const {
    return bars.empty() ? 0 : static_cast<int>(bars.back().first * static_cast<float>(numItem) + 0.5f);
  }
  Vector2 origin;
};

// Frames on the star before the first report, by how the finger spends them.
TEST_F(ScanPlay, DwellTimingTable) {
  struct Case {
    const char* what;
    int movingFrames;      // first, jiggling on the star
    int restingFrames;     // then still
    int firstReportFrame;  // counted from the first frame after the landing; 0: none
  };
  const Case cases[] = {
      {"moving: 0.5 s", 40, 0, 30},
      {"resting: 0.75 s", 0, 60, 45},
      {"20 moving frames count towards the rest", 20, 40, 45},
      {"40 resting frames count towards a move", 0, 40, 0},
  };
  constexpr int kNumItem = 1000;
  Open(kPlain, kNumItem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bars.clear();
    Down(LensAt(1, 0.5));
    int frame = 0, first = 0;
    auto note = [&] {
      ++frame;
      if (!first && !bars.empty()) first = frame;
    };
    for (int i = 0; i < c.movingFrames; ++i) {
      Move(LensAt(1 + (i % 2 ? 0.02f : -0.02f), 0.5f));
      note();
    }
    for (int i = 0; i < c.restingFrames; ++i) {
      Rest();
      note();
    }
    EXPECT_EQ(first, c.firstReportFrame);
    if (c.firstReportFrame) {
      // A report every frame from then on, the count one higher each time.
      const int expected = frame - c.firstReportFrame + 1;
      EXPECT_EQ(Reports(), expected);
      for (int i = 0; i < Reports(); ++i) EXPECT_TRUE(bars[i].second);
    }
    Up(LensAt(1, 0.5));
  }
  // The last case: 40 resting frames, then one move: 0.68 s is past the moving 0.5 s.
  bars.clear();
  Down(LensAt(1, 0.5));
  Rest(40);
  EXPECT_TRUE(bars.empty());
  Move(LensAt(1.02f, 0.5f));
  EXPECT_EQ(Reports(), 1);
  Up(LensAt(1, 0.5));
  EXPECT_FALSE(IsWin());
  // Counts run over the whole level, from every touch.
  EXPECT_EQ(Armed<LensTool>().numPointPass, 11 + 16 + 16 + 0 + 1);
}

TEST_F(ScanPlay, AQuickCrossingReportsNothingAndLeavingRestartsTheDwell) {
  Open(kPlain, 5);
  Down(LensAt(-2, 0.5));
  // 0.6 units a frame: about four frames on the 0.6-unit star.
  for (float x = -2; x <= 2.1f; x += 0.15f) Move(LensAt(x, 0.5f));
  EXPECT_TRUE(bars.empty());
  // 25 frames on the star, one frame off, 25 on: never 30 in a row.
  Move(LensAt(1, 0.5));
  for (int i = 0; i < 24; ++i) Move(LensAt(1 + (i % 2 ? 0.02f : -0.02f), 0.5f));
  Move(LensAt(1.8f, 0.5f));
  for (int i = 0; i < 25; ++i) Move(LensAt(1 + (i % 2 ? 0.02f : -0.02f), 0.5f));
  EXPECT_TRUE(bars.empty());
  EXPECT_FALSE(IsWin());
}

TEST_F(ScanPlay, PlainScanWithNumItemFiveIsSolvedFourFramesAfterTheFirstReport) {
  Open(kPlain, 5);
  Down(LensAt(1, 0.5));
  Rest(45);
  ASSERT_EQ(Reports(), 1);
  EXPECT_FALSE(IsWin());
  // A find short of the count is no failure: no hint hand, no buzz.
  EXPECT_FALSE(GameplayManager::Ins->HintHand->activeSelf());
  Rest(3);
  EXPECT_FALSE(IsWin());
  Rest(1);
  EXPECT_TRUE(IsWin());
  EXPECT_EQ(LastCount(5), 5);
  EXPECT_FALSE(Scan().Base->activeSelf());
  EXPECT_TRUE(Scan().ScanTool->gameObject()->activeSelf());  // left where the player left it
}

TEST_F(ScanPlay, FoundItemsFlyIntoTheTrayAndTheThirdLandingSolves) {
  Open(kFind, 3);
  ScanLevelController& level = Scan();
  engine::Transform* star = level.FindItem[0].Get();
  engine::Transform* moon = level.FindItem[1].Get();
  engine::Transform* sun = level.FindItem[2].Get();
  // Moon first: it takes the first box.
  Down(LensAt(-1.2f, 0.5f));
  Rest(45);
  ASSERT_EQ(Reports(), 1);
  EXPECT_EQ(moon->parent(), level.ItemBox[0].Get());
  // Found once: the lens on the same spot finds nothing more.
  Rest(60);
  EXPECT_EQ(Reports(), 1);
  Up(LensAt(-1.2f, 0.5f));
  EXPECT_EQ(moon->position().xy(), level.ItemBox[0]->position().xy());

  Down(LensAt(1, 0.5));
  Rest(45);
  ASSERT_EQ(Reports(), 2);
  EXPECT_EQ(star->parent(), level.ItemBox[1].Get());
  Up(LensAt(1, 0.5));

  // The sun is 5 units from the third box (0.5 s of flight): no verdict before it lands.
  const float flight = Vector2::Distance(sun->position().xy(), level.ItemBox[2]->position().xy()) / 10.f;
  Down(LensAt(0, 2));
  Rest(45);
  ASSERT_EQ(Reports(), 3);
  EXPECT_EQ(sun->parent(), level.ItemBox[2].Get());
  const int flightFrames = static_cast<int>(flight * 60.f);
  Rest(flightFrames - 1);
  EXPECT_FALSE(IsWin());
  Rest(2);
  EXPECT_TRUE(IsWin());
  EXPECT_EQ(sun->position().xy(), level.ItemBox[2]->position().xy());
  EXPECT_FALSE(level.ScanTool->gameObject()->activeSelf());
}

TEST_F(ScanPlay, CheatWinPutsTheUnfoundItemsIntoTheirBoxes) {
  Open(kFind, 3);
  GameplayManager::Ins->CheatWin();
  Step();
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Scan().FindItem[k]->parent(), Scan().ItemBox[k].Get());
  EXPECT_TRUE(IsWin());
  // Input is off after the win.
  Down(LensAt(1, 0.5));
  Rest(60);
  EXPECT_TRUE(bars.empty());
}

}  // namespace
