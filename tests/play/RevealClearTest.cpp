// The solved picture stays in sight: the win mark and the bursts of the
// gameplay screen keep clear of the objects a level names as its payoff, at
// every screen shape, and the checker fails a level where they cannot.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/App.h"
#include "engine/render/Quad.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticle.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/PictureFit.h"
#include "tests/play/ToolsBoot.h"

namespace {

// The shipped level 1 (the crown lands on the lion's head, under the win
// mark's home corner) naming `payoff`, in whichever version its file has.
std::string LevelOneWithPayoff(const nlohmann::json& payoff) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level1.json"));
  nlohmann::json file = nlohmann::json::parse(in);
  // The payoff goes where the file's layout keeps it: a key of the "level" object when there is
  // one, otherwise a LevelPayoff component in the root's list.
  if (file.contains("level"))
    file["level"]["payoff"] = payoff;
  else {
    nlohmann::json& components = file["components"];
    // Walks from the back because erase shifts later entries down; with two components i takes 1,
    // then 0, and an empty list never enters the loop. Removing old entries first leaves the new
    // LevelPayoff as the root's only one.
    for (size_t i = components.size(); i-- > 0;)
      if (components[i].value("type", "") == "LevelPayoff") components.erase(i);
    components.push_back({{"type", "LevelPayoff"}, {"objects", payoff}});
  }
  return file.dump();
}

// The upright box around a quad's four corners, so a turned quad can be tested like a rectangle.
// Corners (1,0), (2,1), (1,2), (0,1) give x 0, y 0, width 2, height 2. The box is never smaller
// than the quad, so an overlap test with it errs on the strict side.
engine::Rect BoundsOf(const engine::Quad& q) {
  engine::Rect r{q.corners[0].x, q.corners[0].y, 0, 0};
  float x1 = r.x, y1 = r.y;
  for (const engine::Vector2& c : q.corners) {
    r.x = std::min(r.x, c.x), r.y = std::min(r.y, c.y);
    x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return {r.x, r.y, x1 - r.x, y1 - r.y};
}

using RevealClear = ToolsBoot;

TEST_F(RevealClear, WinMarkAndBurstsStayOffThePayoffAtEveryShape) {
  ServeLevel(1, LevelOneWithPayoff({"Crown", "Character/Lion"}));
  BootToLevel(1);
  for (const LevelChecker::Shape& shape : LevelChecker::kShapes) {
    SCOPED_TRACE(shape.name);
    ASSERT_TRUE(engine::SetWindowSize(shape.width, shape.height));
    // Loads the level anew for this shape, since the previous pass ended with it won; the level
    // pointer is fetched only after that.
    GoToLevel(1);
    levelcheck::StepFrames(2);
    const BaseLevelController* level = Level();
    ASSERT_NE(level, nullptr);
    // Both names must resolve, or the overlap loops below would have less to compare and could
    // pass without proof.
    ASSERT_EQ(Payoff::Objects(*level).size(), 2u);
    for (const CheckGesture& g : LevelChecker::SolutionOf(*level)) levelcheck::PlayGesture(g);
    ASSERT_TRUE(IsWin());
    GameplayUIController& ui = *GameplayUIController::Ins;
    int burstsDrawn = 0, markFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
      levelcheck::StepFrames(1);
      // Read again on each frame, so the mark and bursts are compared with where the payoff is
      // now, not where it was at the win.
      const std::vector<engine::Rect> payoff = Payoff::Bounds(*Level());
      ASSERT_EQ(payoff.size(), 2u);
      const engine::Image* mark = ui.CheckIcon.Get();
      ASSERT_NE(mark, nullptr);
      if (mark->gameObject()->activeInHierarchy()) {
        ++markFrames;
        for (const engine::Rect& p : payoff)
          EXPECT_FALSE(Payoff::Overlap(mark->rectTransform()->WorldBounds(), p)) << "frame " << frame;
      }
      // The win burst is always looked at; the emoji burst joins only while there is one, as its
      // pointer may be null.
      std::vector<const engine::UIParticle*> bursts = {ui.WinEffect.Get()};
      if (const engine::UIParticle* emoji = ui.currentEmojiEffect()) bursts.push_back(emoji);
      for (const engine::UIParticle* burst : bursts)
        for (const engine::Quad& q : burst->DrawnQuads()) {
          ++burstsDrawn;
          for (const engine::Rect& p : payoff)
            EXPECT_FALSE(Payoff::Overlap(BoundsOf(q), p)) << "frame " << frame;
        }
    }
    // Of 150 frames the mark must show in at least 101, which leaves room for a late entrance but
    // not for a mark that avoids the payoff by staying hidden.
    EXPECT_GT(markFrames, 100);
    EXPECT_GT(burstsDrawn, 0) << "the bursts still play around the payoff";
    // The crown on the lion's head sits under the mark's home corner.
    EXPECT_NE(PictureFit::Ins->markCorner().x + PictureFit::Ins->markCorner().y, 2.f);
  }
}

TEST_F(RevealClear, MarksGoHomeOnALevelWithoutPayoff) {
  // An empty list names nothing to keep clear of, so the mark stays at its home corner, (1, 1).
  ServeLevel(1, LevelOneWithPayoff(nlohmann::json::array()));
  BootToLevel(1);
  for (const CheckGesture& g : LevelChecker::SolutionOf(*Level())) levelcheck::PlayGesture(g);
  ASSERT_TRUE(IsWin());
  levelcheck::StepFrames(5);
  EXPECT_EQ(PictureFit::Ins->markCorner().x, 1.f);
  EXPECT_EQ(PictureFit::Ins->markCorner().y, 1.f);
}

TEST_F(RevealClear, CheckerFailsCoveredOrUnknownPayoff) {
  struct Case {
    const char* what;
    nlohmann::json payoff;
    const char* reason;
  };
  // The card fills every corner the mark may take.
  const Case cases[] = {
      {"a payoff the mark cannot avoid", {"Card"}, "at 9:16 (225x400): the win mark covers payoff \"Card\""},
      {"a payoff that is not there", {"Crown", "Unicorn"}, "payoff \"Unicorn\" is no object of the level"},
  };
  // The bad payoffs become levels 1 and 2, and level 3 below is the good one. Each is checked in a
  // call of its own, so an exit code of 1 belongs to that case alone.
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    ServeLevel(1 + i, LevelOneWithPayoff(cases[i].payoff));
  ServeLevel(3, LevelOneWithPayoff({"Crown", "Character/Lion"}));
  BootToLevel(3);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    std::ostringstream out;
    EXPECT_EQ(LevelChecker::CheckLevels({1 + i}, out), 1) << cases[i].what;
    EXPECT_NE(out.str().find(cases[i].reason), std::string::npos) << cases[i].what << ":\n" << out.str();
  }
  std::ostringstream out;
  EXPECT_EQ(LevelChecker::CheckLevels({3}, out), 0) << out.str();
  // Exit code 0 is not enough here: the good level must also pass without a warning in the output.
  EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
}

}  // namespace
