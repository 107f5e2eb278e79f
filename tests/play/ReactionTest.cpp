// Wrong answers a level recognises get the level's own reaction: dragging the
// sun onto the sleeping owl makes it sweat (its clip, its line, the failed
// attempt counted), then the owl sleeps on and the sun is back home. The
// checker plays each listed wrong attempt and requires its reaction.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/levels/format/LevelFormat.h"
#include "game/screens/GameplayUIController.h"
#include "tests/play/ToolsBoot.h"

namespace {

const char* kSweat = "sweat_test";

// The shipped level 22 (the sleeping owl; the sun is a wrong item) with one
// reaction: `item` dropped on `target` plays a short clip on the owl.
std::string OwlLevel(const std::string& item, const std::string& target) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level22.json"));
  nlohmann::json file = nlohmann::json::parse(in);
  std::string error;
  EXPECT_TRUE(LevelFormats::Expand(file, "Levels/Level22.json", error)) << error;  // its version-1 tree
  const nlohmann::json clip = {
      {"duration", 0.5},
      {"tracks",
       {{{"target", "Owl"}, {"property", "scale"}, {"keys", {{0, 1, 1}, {0.25, 1.2, 0.9}, {0.5, 1, 1}}}}}}};
  const nlohmann::json text = {{{"language", "en"}, {"text", "Too hot!"}},
                               {{"language", "es"}, {"text", "¡Qué calor!"}}};
  std::function<bool(nlohmann::json&)> addClip = [&](nlohmann::json& node) {
    if (node.contains("components"))
      for (nlohmann::json& c : node["components"])
        if (c.value("type", "") == "CharacterAnimation") {
          nlohmann::json named = clip;
          named["name"] = kSweat;
          c["animations"].push_back(named);
          return true;
        }
    if (node.contains("children"))
      for (nlohmann::json& child : node["children"])
        if (addClip(child)) return true;
    return false;
  };
  EXPECT_TRUE(addClip(file));
  nlohmann::json& components = file["components"];
  for (size_t i = components.size(); i-- > 0;)
    if (components[i].value("type", "") == "LevelReactions") components.erase(i);
  components.push_back(
      {{"type", "LevelReactions"},
       {"reactions",
        {{{"item", item}, {"target", target}, {"play", kSweat}, {"text", text}, {"sound", "sizzle"}}}}});
  return file.dump();
}

engine::Vector2 CentreOf(const char* name) {
  const BaseLevelController* level = GameplayManager::Ins->curLevel.Get();
  engine::GameObject* object = level ? level->gameObject()->Find(name) : nullptr;
  engine::Rect r;
  EXPECT_TRUE(object && Payoff::DrawnBounds(*object, r)) << name;
  return r.Center();
}

using Reactions_ = ToolsBoot;

TEST_F(Reactions_, SunOnTheOwlMakesItSweatThenTheLevelWaitsAgain) {
  ServeLevel(25, OwlLevel("Sun", "Character/Owl"));
  BootToLevel(25);
  int failed = 0;
  const auto token = GameplayManager::Ins->Failed.Subscribe([&failed] { ++failed; });
  const engine::Vector2 sunHome = CentreOf("Sun");
  levelcheck::PlayGesture({.points = {sunHome, CentreOf("Character/Owl")}});
  ASSERT_FALSE(IsWin());
  const LevelReactions* reactions = Reactions::Of(*Level());
  ASSERT_NE(reactions, nullptr);
  EXPECT_EQ(reactions->PlayedCount(0), 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(GameplayManager::Ins->HintHand->activeSelf())
      << "a reaction points to the hint like any failure";
  const auto* anim = Level()->gameObject()->GetComponentInChildren<engine::CharacterAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->currentAnimation(), kSweat);
  const engine::Text* notice = GameplayUIController::Ins->Notice.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->gameObject()->activeInHierarchy());
  EXPECT_EQ(notice->text, "Too hot!");
  // The reaction answers the attempt; no failure mark or cue covers it.
  for (const engine::Image* mark :
       {GameplayUIController::Ins->LoseIcon.Get(), GameplayUIController::Ins->FailMark.Get()}) {
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->gameObject()->activeInHierarchy());
  }
  EXPECT_FALSE(Shown("Marks/FailCue"));
  levelcheck::StepFrames(90);
  EXPECT_EQ(anim->currentAnimation(), "quest");
  const engine::Vector2 back = CentreOf("Sun");
  EXPECT_NEAR(back.x, sunHome.x, 1e-3f);
  EXPECT_NEAR(back.y, sunHome.y, 1e-3f);
  // The right answer still wins after the reaction.
  levelcheck::PlayGesture({.points = {CentreOf("Moon"), CentreOf("Character/Owl")}});
  EXPECT_TRUE(IsWin());
  GameplayManager::Ins->Failed.Unsubscribe(token);
}

TEST_F(Reactions_, OtherDropsGetNoReaction) {
  ServeLevel(25, OwlLevel("Sun", "Character/Owl"));
  BootToLevel(25);
  // The cloud on the owl, and the sun dropped off the owl.
  levelcheck::PlayGesture({.points = {CentreOf("Cloud"), CentreOf("Character/Owl")}});
  levelcheck::StepFrames(60);
  const engine::Vector2 sun = CentreOf("Sun");
  levelcheck::PlayGesture({.points = {sun, (sun + CentreOf("Cloud")) * 0.5f}});
  EXPECT_FALSE(IsWin());
  EXPECT_EQ(Reactions::Of(*Level())->PlayedCount(0), 0);
}

TEST_F(Reactions_, CheckerPlaysEachReaction) {
  struct Case {
    const char* what;
    std::string item, target;
    int exit;
    const char* line;
  };
  const Case cases[] = {
      {"a reaction that plays", "Sun", "Character/Owl", 0, "level 24 (move): ok"},
      {"a target off the level", "Sun", "Character/Unicorn", 1, "no target \"Character/Unicorn\" shows"},
      // The moon on the owl is the answer: no reaction, a win.
      {"a reaction to the right answer", "Moon", "Character/Owl", 1,
       "a drag of Moon onto Character/Owl wins the level"},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    ServeLevel(24 + i, OwlLevel(cases[i].item, cases[i].target));
  BootToLevel(1);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    std::ostringstream out;
    EXPECT_EQ(LevelChecker::CheckLevels({24 + i}, out), cases[i].exit) << cases[i].what << "\n" << out.str();
    EXPECT_NE(out.str().find(cases[i].line), std::string::npos) << cases[i].what << ":\n" << out.str();
  }
}

}  // namespace
