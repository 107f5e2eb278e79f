// The shipped find-items scan level and multi-sort level played on the real
// main scene: each kind's checks find nothing wrong, the solution made from
// the level's own data wins, the wrong gestures do not, and two screenshots
// show what the player sees (kept in the temporary folder
// the build folder's "test-shots"): the lens over a star, and the snowman half built.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/move/MoveMultiSortLevelController.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/levels/LevelSpace.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class KindsLevels : public ToolsBoot {
 protected:
  void SetUp() override {
    ToolsBoot::SetUp();
    BootToLevel(1);
    kScan = FirstLevel("ScanLevelController", [](BaseLevelController& l) {
      return dynamic_cast<ScanLevelController&>(l).IsFindItem;
    });
    kSort = FirstLevel("MoveMultiSortLevelController", [](BaseLevelController&) { return true; });
    ASSERT_GT(kScan, 0) << "no find-items scan level ships";
    ASSERT_GT(kSort, 0) << "no multi-sort level ships";
  }
  // The first shipped level whose root is a `type` and that is `wanted`.
  int FirstLevel(const std::string& type, const std::function<bool(BaseLevelController&)>& wanted) {
    for (int n = 1; n <= GameplayManager::Ins->CountLevels(200); ++n) {
      const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
      if (!prefab || prefab->rootComponentType() != type) continue;
      GoToLevel(n);
      if (wanted(*Level())) return n;
    }
    return 0;
  }
  void Open(int level) {
    GoToLevel(level);
    Step();
  }
  int kScan = 0, kSort = 0;
  // Plays a gesture as the level checker does: lands on the first point,
  // steps along at most stepLength a frame, rests where asked, lifts at the end.
  void Play(const CheckGesture& g) {
    Down(g.points.front());
    for (size_t i = 0; i < g.points.size(); ++i) {
      if (i > 0) {
        const Vector2 a = g.points[i - 1], b = g.points[i];
        const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / g.stepLength)));
        for (int k = 1; k <= steps; ++k)
          Move(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
      }
      if (i < g.restFrames.size()) Step(g.restFrames[i]);
    }
    Up(g.points.back());
    Step(30);
  }
  void ExpectCheckedAndSolvable(int number) {
    const LevelKind* kind = LevelKinds::For(*Level());
    ASSERT_NE(kind, nullptr);
    LevelCheck check{*Level(), number, {}};
    kind->validate(check);
    for (const std::string& p : check.problems) ADD_FAILURE() << p;
    for (const CheckGesture& wrong : kind->wrongGestures(*Level(), {})) {
      SCOPED_TRACE(wrong.what);
      GoToLevel(number);
      Step();
      Play(wrong);
      EXPECT_FALSE(IsWin());
    }
    GoToLevel(number);
    Step();
    for (const CheckGesture& g : kind->defaultSolution(*Level())) Play(g);
    EXPECT_TRUE(IsWin());
  }
};

TEST_F(KindsLevels, ScanStarsIsCheckedAndSolvable) {
  Open(kScan);
  ExpectCheckedAndSolvable(kScan);
}

TEST_F(KindsLevels, SnowmanIsCheckedAndSolvable) {
  Open(kSort);
  ExpectCheckedAndSolvable(kSort);
}

TEST_F(KindsLevels, ScreenshotOfTheLensOverAStar) {
  Open(kScan);
  auto& scan = *dynamic_cast<ScanLevelController*>(Level());
  const Vector2 star = scan.FindItem[1]->position().xy();
  const float lift = LensTool::kLift * LevelSpace::Scale(scan);  // the lens grows with the picture
  Down(star - Vector2{0.6f, lift + 0.4f});
  for (int k = 1; k <= 10; ++k) Move(star - Vector2{0.6f - 0.06f * k, lift + 0.04f * (10 - k)});
  Step(10);
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("scan_lens_over_star.png")));
  EXPECT_LT(Vector2::Distance(scan.ScanTool->position().xy(), star), 0.01f);
  Step(40);
  EXPECT_EQ(scan.FindItem[1]->parent(), scan.ItemBox[0].Get());
  Up(star - Vector2{0, lift});
}

TEST_F(KindsLevels, ScreenshotOfTheSnowmanHalfBuilt) {
  Open(kSort);
  auto& sort = *dynamic_cast<MoveMultiSortLevelController*>(Level());
  const Vector2 spot = Level()->gameObject()->Find("Spot")->transform()->position().xy();
  auto drag = [&](int item, float share) {
    const Vector2 from = sort.MoveItem[item]->position().xy();
    Down(from);
    for (int k = 1; k <= 20 && Tools().IsTouched; ++k)
      Move(from + (spot - from) * (share * static_cast<float>(k) / 20.f));
  };
  drag(0, 1);
  Up(spot);
  drag(1, 0.3f);
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("multisort_halfway.png")));
  EXPECT_EQ(sort.sortedCount(), 1);
  EXPECT_NEAR(bars.back().first, 1 / 3.f, 1e-5f);
  Up(spot);
}

}  // namespace
