// Decoys on the shipped scan levels, played through the real main scene:
// the lens resting on a reaction's object plays its clip once, counts one
// failed attempt and reports nothing; it answers again only after the lens
// has left and come back; the answer still wins, also where it lies inside
// a decoy's picture. The checker rests the lens on each listed decoy.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/res/Resources.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/scan/LensTool.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/checker/KindCheckHelpers.h"
#include "game/levels/checker/LevelChecker.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

// Frames of rest before a find or a decoy answers (0.75 s).
constexpr int kRestingDwellFrames = 45;

class ScanDecoys : public ToolsBoot {
 protected:
  void Open(int level) {
    BootToLevel(level);
    token_ = GameplayManager::Ins->Failed.Subscribe([this] { ++failed; });
  }
  void TearDown() override {
    if (GameplayManager::Ins) GameplayManager::Ins->Failed.Unsubscribe(token_);
    ToolsBoot::TearDown();
  }
  // Where the finger goes for the lens to sit on `lens` (world units).
  static Vector2 FingerFor(Vector2 lens) {
    return lens - Vector2{0, LensTool::kLift * LevelSpace::LiveScale()};
  }
  engine::Rect Drawn(const char* name) const {
    const engine::GameObject* object = Reactions::Named(*Level(), name);
    engine::Rect r;
    EXPECT_TRUE(object && Payoff::DrawnBounds(*object, r)) << name;
    return r;
  }
  int Played(size_t i) const { return Reactions::Of(*Level())->PlayedCount(i); }
  std::string Clip() const {
    const auto* anim = Level()->gameObject()->GetComponentInChildren<engine::CharacterAnimation>();
    return anim ? anim->currentAnimation() : std::string();
  }

  int failed = 0;

 private:
  engine::Event<>::Token token_{};
};

// Level 27: the flowers (reaction 0) and the snowman (reaction 1) are
// decoys; the rabbit behind the tree is the answer.
TEST_F(ScanDecoys, ADecoyAnswersOncePerStayAndTheAnswerStillWins) {
  Open(27);
  ASSERT_NE(Reactions::Of(*Level()), nullptr);
  const Vector2 flowers = Drawn("Scene/Flowers").Center();
  ASSERT_FALSE(KindChecks::OverTarget(flowers));
  Down(FingerFor(flowers));
  Step(kRestingDwellFrames - 1);
  EXPECT_EQ(Played(0), 0);
  Step(1);
  EXPECT_EQ(Played(0), 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Clip(), "flowers");
  // Resting on: once per stay, and no report.
  Step(150);
  EXPECT_EQ(Played(0), 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(bars.empty());
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(Clip(), "quest");

  // Off to empty ground and back: it answers again.
  const Vector2 empty = KindChecks::FreeSpot(*Level(), Drawn("Card").Center() + Vector2{0, 1.5f});
  ASSERT_EQ(Reactions::MatchOn(*Level(), empty), -1);
  Move(FingerFor(empty));
  Step(60);
  Move(FingerFor(flowers));
  Step(kRestingDwellFrames);
  EXPECT_EQ(Played(0), 2);
  EXPECT_EQ(failed, 2);
  Up(FingerFor(flowers));

  // A new touch on the other decoy plays its own reaction.
  Down(FingerFor(Drawn("Scene/Snowman").Center()));
  Step(kRestingDwellFrames);
  EXPECT_EQ(Played(1), 1);
  EXPECT_EQ(failed, 3);
  Up(FingerFor(Drawn("Scene/Snowman").Center()));

  // The answer.
  const auto targets = KindChecks::Targets(*Level());
  ASSERT_EQ(targets.size(), 1u);
  const Vector2 rabbit = targets.front()->bounds().Center();
  Down(FingerFor(rabbit));
  Step(kRestingDwellFrames + 30);
  EXPECT_TRUE(IsWin());
  EXPECT_EQ(failed, 3);
  EXPECT_EQ(Played(0) + Played(1), 3);
}

// Level 48: the snail sits on the tortoise's nose, inside the tortoise's
// picture (reaction 0). Resting there finds the snail; the tortoise keeps still.
TEST_F(ScanDecoys, ATargetInsideADecoyIsFoundNotMocked) {
  Open(48);
  const auto targets = KindChecks::Targets(*Level());
  ASSERT_EQ(targets.size(), 1u);
  const engine::Rect snail = targets.front()->bounds();
  const engine::Rect tortoise = Drawn("Scene/Tortoise");
  // A point in both, on the snail's side of the overlap.
  const Vector2 both{
      (std::max(snail.x, tortoise.x) + std::min(snail.x + snail.width, tortoise.x + tortoise.width)) / 2,
      snail.Center().y};
  ASSERT_TRUE(tortoise.Contains(both) && KindChecks::OverTarget(both));
  ASSERT_EQ(Reactions::MatchOn(*Level(), both), 0);
  Down(FingerFor(both));
  Step(kRestingDwellFrames + 30);
  EXPECT_TRUE(IsWin());
  EXPECT_EQ(Played(0), 0);
  EXPECT_EQ(failed, 0);
}

// The shipped level 27 with one reaction of the given keys in place of its own.
std::string SnowmanWith(const nlohmann::json& reaction) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level27.json"));
  nlohmann::json file = nlohmann::json::parse(in);
  file["level"]["reactions"] = nlohmann::json::array({reaction});
  return file.dump();
}

TEST_F(ScanDecoys, CheckerRestsTheLensOnEachDecoy) {
  struct Case {
    const char* what;
    nlohmann::json reaction;
    int exit;
    const char* line;
  };
  const Case cases[] = {
      {"a decoy that plays", {{"on", "Scene/Flowers"}, {"play", "flowers"}}, 0, "level 24 (scan): ok"},
      {"an object that is not there",
       {{"on", "Scene/Unicorn"}, {"play", "flowers"}},
       1,
       "no object \"Scene/Unicorn\" shows"},
      {"a reaction that names no object",
       {{"item", "Flowers"}, {"play", "flowers"}},
       1,
       "names the object the lens rests \"on\""},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    ServeLevel(24 + i, SnowmanWith(cases[i].reaction));
  BootToLevel(1);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    std::ostringstream out;
    EXPECT_EQ(LevelChecker::CheckLevels({24 + i}, out), cases[i].exit) << cases[i].what << "\n" << out.str();
    EXPECT_NE(out.str().find(cases[i].line), std::string::npos) << cases[i].what << ":\n" << out.str();
  }
}

}  // namespace
