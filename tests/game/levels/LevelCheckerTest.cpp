/*
 * Tests the level checker from both sides: levels that are each broken in one way must fail with
 * the reason printed, and the levels on disk must all pass. The first test serves JSON under
 * numbers from 900 up and calls LevelChecker::CheckLevels inside the test process, once the
 * strings are loaded and the game is booted. The second runs the program itself with
 * --check-levels and reads its exit status and output, so it covers the command line too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredJson.h"
#include "game/core/Strings.h"
#include "game/levels/checker/LevelChecker.h"
#include "tests/play/ToolsBoot.h"

namespace {

// Level files shipped: Level1.json, Level2.json, ... without gaps.
int LevelFileCount() {
  // Stops at the first number missing: with Level1, Level2 and Level4 on disk it returns 2.
  int n = 0;
  while (std::filesystem::exists(
      engine::Resources::AssetPath("Resources/Levels/Level" + std::to_string(n + 1) + ".json")))
    ++n;
  return n;
}

// A small draw level: a path along y = 0 and a stored solution.
std::string DrawLevel(const std::string& controllerExtra, const std::string& solution) {
  // controllerExtra lands after the controller's other keys, so it must start with a comma, and a
  // key given twice takes the later value: the minLength 0 case relies on this to replace the 2.
  // The path spans x from -2 to 2 and y from -0.3 to 0.3, so a stroke from (-1, 0) to (1, 0) lies
  // on it and is 2 long, exactly the minLength.
  return R"({"version": 1, "name": "Broken", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "DrawLevelController", "levelComment": "Draw!", "minLength": 2,
                  "Hint": "#World/Hint", "Win": "#World/Win", "Base": "#World/Base")" +
         controllerExtra + R"(}, {"type": "LevelSolution", "solution": )" + solution + R"(}],
  "children": [{"name": "World", "transform": {"scale": [128, 128]}, "children": [
    {"name": "Path", "layer": 7, "components": [{"type": "BoxCollider2D", "size": [4, 0.6]}]},
    {"name": "Hint"}, {"name": "Win"}, {"name": "Base"}]}]})";
}

constexpr const char* kEraseWithoutPoints = R"({"version": 1, "name": "Broken",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "EraseLevelController", "levelComment": "Rub!", "Point": [],
                  "Hint": "#Hint", "Base": "#Base", "MaskObject": "#Mask"},
                 {"type": "LevelSolution", "solution": [[[-1, 0], [1, 0]]]}],
  "children": [{"name": "Hint"}, {"name": "Base"},
    {"name": "Mask", "rect": {}, "components": [{"type": "RawImage", "raycastTarget": false}]}]})";

// A plain scan level whose stored wrong gesture rests the lens on the thing
// to find: the rest must be played, so that gesture wins and is reported.
constexpr const char* kScanWrongRestWins = R"({"version": 1, "name": "Broken",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ScanLevelController", "levelType": "Scan", "levelComment": "Find it!", "numItem": 1,
                  "IsFindItem": false, "Hint": "#Hint", "Base": "#Base", "ScanTool": "#Lens"},
                 {"type": "LevelSolution", "solution": [[[0, -1], [0, -1]]], "rest": [[60, 0]],
                  "wrong": [[[0, -1], [0, -1]]], "wrongRest": [[60, 0]]}],
  "children": [{"name": "Hint"}, {"name": "Base"},
    {"name": "Cat", "layer": "PassPoint", "rect": {"sizeDelta": [80, 80]},
     "components": [{"type": "CircleCollider2D", "radius": 40}]},
    {"name": "Lens", "rect": {"anchoredPosition": [150, -150], "sizeDelta": [100, 100]}}]})";

// A plain scan level on a card whose thing to find lies below the card: the
// lens finds it, but the player is never shown it.
constexpr const char* kScanTargetOffTheCard = R"({"version": 1, "name": "Broken",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ScanLevelController", "levelType": "Scan", "levelComment": "Find it!", "numItem": 1,
                  "IsFindItem": false, "Hint": "#Hint", "Base": "#Base", "ScanTool": "#Lens"},
                 {"type": "LevelSolution", "solution": [[[0, -3.1], [0, -3.1]]], "rest": [[60, 0]]}],
  "children": [{"name": "Card", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image"}]},
    {"name": "Hint"}, {"name": "Base"},
    {"name": "Mouse", "layer": "PassPoint", "rect": {"anchoredPosition": [0, -330], "sizeDelta": [60, 60]},
     "components": [{"type": "CircleCollider2D", "radius": 30}]},
    {"name": "Lens", "rect": {"anchoredPosition": [150, -150], "sizeDelta": [100, 100]}}]})";

// A plain scan level on a 600x600 card with the thing to find of `size`
// canvas units at (0, y): a find too small to aim at, or too near the edge.
std::string ScanOnCard(int y, int size) {
  // Sizes are in canvas units and the gesture in world units, 128 to one: y = -250 gives -1.953,
  // the find's centre. The radius comes from integer division, so size should be even. The card
  // reaches 300 units from its centre, so a find of 80 at -250 ends at -290, 10 units from the
  // edge.
  const std::string at = std::to_string(y), across = std::to_string(size), r = std::to_string(size / 2);
  return R"({"version": 1, "name": "Broken",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ScanLevelController", "levelType": "Scan", "levelComment": "Find it!", "numItem": 1,
                  "IsFindItem": false, "Hint": "#Hint", "Base": "#Base", "ScanTool": "#Lens"},
                 {"type": "LevelSolution", "solution": [[[0, )" +
         std::to_string(y / 128.f) + "], [0, " + std::to_string(y / 128.f) + R"(]]], "rest": [[60, 0]]}],
  "children": [{"name": "Card", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image"}]},
    {"name": "Hint"}, {"name": "Base"},
    {"name": "Mouse", "layer": "PassPoint", "rect": {"anchoredPosition": [0, )" +
         at + "], \"sizeDelta\": [" + across + ", " + across + R"(]},
     "components": [{"type": "CircleCollider2D", "radius": )" +
         r + R"(}]},
    {"name": "Lens", "rect": {"anchoredPosition": [150, -150], "sizeDelta": [100, 100]}}]})";
}

using LevelCheckerPlay = ToolsBoot;

TEST_F(LevelCheckerPlay, BrokenLevelsFailWithTheReason) {
  struct Case {
    const char* what;
    std::string json;
    const char* reason;
  };
  // The row without a Spanish question must stay last, because the loop that fills in the Spanish
  // strings leaves out the last row. Its reason stops at level.9 since the full number depends on
  // how many rows there are. The stroke that is too short lies on the path but is 0.5 long against
  // a minLength of 2.
  const Case cases[] = {
      {"a solution off the path", DrawLevel("", "[[[-1.5, 1.5], [1.5, 1.5]]]"), "the solution does not win"},
      {"a solution too short", DrawLevel("", "[[[-1, 0], [-0.5, 0]]]"), "the solution does not win"},
      {"minLength of 0", DrawLevel(R"(, "minLength": 0)", "[[[-1, 0], [1, 0]]]"),
       "minLength 0 must be above 0"},
      {"no pass points", kEraseWithoutPoints, "Point is empty"},
      {"a stored wrong rest on the find", kScanWrongRestWins, "wrong gesture 0 from"},
      {"a find off the card", kScanTargetOffTheCard,
       "at 9:16 (225x400): target \"Mouse\" lies outside the picture"},
      {"a find too small to aim at", ScanOnCard(0, 40),
       "target \"Mouse\" is 40 units across, smaller than 64"},
      {"a find at the card's edge", ScanOnCard(-250, 80),
       "target \"Mouse\" is 10 units from the card's edge, nearer than 24"},
      {"no solution", DrawLevel("", "[]"), "no solution stored"},
      {"an older levelType of another kind", DrawLevel(R"(, "levelType": "Scan")", "[[[-1, 0], [1, 0]]]"),
       "levelType is \"Scan\" but the root is a DrawLevelController, which plays \"Draw\""},
      {"a required reference unset", DrawLevel(R"(, "Hint": null)", "[[[-1, 0], [1, 0]]]"),
       "Hint is not set"},
      {"no Spanish question", DrawLevel("", "[[[-1, 0], [1, 0]]]"), "no \"es\" question (\"level.9"},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) ServeLevel(900 + i, cases[i].json);
  // Every level but the last case has its question in Spanish.
  std::string spanish = R"("level.4.question": "¡Dibuja!")";
  for (int i = 0; i + 1 < static_cast<int>(std::size(cases)); ++i)
    spanish += ", \"level." + std::to_string(900 + i) + ".question\": \"¡Dibuja!\"";
  Strings::LoadFromText(R"({"en": {}, "es": {)" + spanish + "}}", "test strings");
  BootToLevel(1);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    std::ostringstream out;
    EXPECT_EQ(LevelChecker::CheckLevels({900 + i}, out), 1) << cases[i].what;
    EXPECT_NE(out.str().find(cases[i].reason), std::string::npos) << cases[i].what << ":\n" << out.str();
    EXPECT_NE(out.str().find("levels checked: 0/1"), std::string::npos) << out.str();
  }
  // A sound level next to them still passes.
  std::ostringstream out;
  // One broken level is enough to make the result 1. Level 900 comes first in the list, so the ok
  // for level 4 shows that the checker goes on after a failure.
  EXPECT_EQ(LevelChecker::CheckLevels({900, 4}, out), 1);
  EXPECT_NE(out.str().find("level 4 (draw): ok"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("levels checked: 1/2"), std::string::npos) << out.str();
}

TEST(LevelCheckerCommand, EveryShippedLevelPasses) {
  // The pipe carries only standard output, so 2>&1 joins the error output to it and a failed check
  // below can print both.
  const std::string command = std::string(TR_BINARY) + " --check-levels --log-level none 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  // Longer lines arrive in pieces and are joined again in output. Reading goes on to the end
  // before pclose, so the child is not left stuck on a full pipe.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // A wait status, not a plain exit code: 0 means the program ended by itself with code 0, so a
  // crash fails here too.
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  const int files = LevelFileCount();
  // Without any files the expected text would be 0/0, and a run that checked nothing could match
  // it.
  ASSERT_GT(files, 0);
  const std::string all = std::to_string(files);
  EXPECT_NE(output.find("levels checked: " + all + "/" + all), std::string::npos) << output;
  EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
  // The whole set also counts its kinds and variants.
  EXPECT_NE(output.find("\nkinds: draw "), std::string::npos) << output;
}

}  // namespace
