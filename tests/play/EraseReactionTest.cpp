// A rub in the wrong place on a real erase level: level 9's sad flower
// answers a rub over the flower, and its bucket one over the bucket, with
// their own clips and lines, counted as one failed attempt and never a win;
// a rub over nothing of note gets the plain failure mark with the level's
// own cue line. The
// checker plays each reaction's rub and names one that shows nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/levels/format/LevelFormat.h"
#include "game/screens/GameplayUIController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

constexpr int kFlowerLevel = 9;

class EraseReaction : public ToolsBoot {
 protected:
  engine::Rect BoundsOf(const char* name) const {
    const engine::GameObject* object = Reactions::Named(*Level(), name);
    engine::Rect r;
    EXPECT_TRUE(object && Payoff::DrawnBounds(*object, r)) << name;
    return r;
  }
  // To and fro across the middle of an object.
  std::vector<Vector2> RubOver(const char* name) const {
    const engine::Rect r = BoundsOf(name);
    const Vector2 c = r.Center(), d{r.width * 0.3f, 0};
    return {c - d, c + d, c - d, c + d};
  }
  EraseLevelController& Erase() const { return *dynamic_cast<EraseLevelController*>(Level()); }
  const engine::CharacterAnimation& Anim() const { return *Erase().Anim.Get(); }
  int Played(size_t i) const { return Reactions::Of(*Level())->PlayedCount(i); }
};

TEST_F(EraseReaction, RubOverAnObjectPlaysItsReactionOnceAndNeverWins) {
  struct Case {
    const char* what;
    int reaction;  // -1: the plain failure
    const char* clip;
    const char* line;
  };
  const Case cases[] = {
      {"a rub over the flower", 0, "tickle", "Hee hee, that tickles… but I'm still sad."},
      {"a rub over the bucket", 1, "splash", "Splash! I've had plenty of water."},
      {"a stroke from the flower that rubs mostly over the bucket", 1, "splash", nullptr},
      {"a short rub on the bare grass", -1, "quest", nullptr},
  };
  BootToLevel(kFlowerLevel);
  for (size_t c = 0; c < std::size(cases); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.what);
    GoToLevel(kFlowerLevel);
    std::vector<Vector2> stroke;
    if (c == 0) stroke = RubOver("Flower");
    if (c == 1) stroke = RubOver("Bucket");
    if (c == 2) {
      stroke = {BoundsOf("Flower").Center()};
      for (const Vector2 p : RubOver("Bucket")) stroke.push_back(p);
    }
    if (c == 3) {
      const engine::Rect flower = BoundsOf("Flower");
      const Vector2 grass = flower.Center() + Vector2{flower.width * 1.1f, 0};
      stroke = {grass, grass + Vector2{flower.width * 0.3f, 0}};
    }
    int failed = 0;
    const auto token = GameplayManager::Ins->Failed.Subscribe([&failed] { ++failed; });
    Stroke(stroke);
    GameplayManager::Ins->Failed.Unsubscribe(token);
    EXPECT_FALSE(IsWin());
    EXPECT_EQ(failed, 1);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Played(i), static_cast<int>(i) == k.reaction ? 1 : 0) << i;
    EXPECT_EQ(Anim().currentAnimation(), k.clip);
    const GameplayUIController& screen = *GameplayUIController::Ins;
    const engine::GameObject* cueBox = screen.FailCue->transform()->parent()->gameObject();
    if (k.reaction >= 0) {
      // The reaction is the answer: its line, and no plain mark or cue over it.
      if (k.line) {
        EXPECT_EQ(screen.Notice->text, k.line);
      }
      EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy());
      EXPECT_FALSE(cueBox->activeInHierarchy());
    } else {
      // The plain failure says the level's own cue, not the kind's.
      EXPECT_TRUE(screen.FailMark->gameObject()->activeInHierarchy());
      EXPECT_TRUE(cueBox->activeInHierarchy());
      EXPECT_EQ(screen.FailCue->text, "What is the flower missing?");
    }
  }
  // After a reaction has played out, the cloud still rubs away.
  GoToLevel(kFlowerLevel);
  Stroke(RubOver("Flower"));
  StepSeconds(1.5f);
  EXPECT_EQ(Anim().currentAnimation(), "quest");
  std::vector<Vector2> across;
  for (const auto& point : Erase().Point) across.push_back(point->transform()->position().xy());
  ASSERT_EQ(across.size(), 3u);
  Stroke(across);
  EXPECT_TRUE(IsWin());
}

TEST_F(EraseReaction, CheckerRubsEachReactionAndNamesOneThatShowsNothing) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level9.json"));
  nlohmann::json file = nlohmann::json::parse(in);
  file["level"]["reactions"][1]["on"] = "Unicorn";
  std::string error;
  ASSERT_TRUE(LevelFormats::Expand(file, "Levels/Level9.json", error)) << error;
  ServeLevel(24, file.dump());
  BootToLevel(1);
  for (const auto& [level, exit, line] :
       {std::tuple{kFlowerLevel, 0, "level 9 (erase): ok"},
        std::tuple{24, 1, "reaction 1 (\"splash\"): no object \"Unicorn\" shows to rub over"}}) {
    std::ostringstream out;
    EXPECT_EQ(LevelChecker::CheckLevels({level}, out), exit) << out.str();
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
  }
}

}  // namespace
