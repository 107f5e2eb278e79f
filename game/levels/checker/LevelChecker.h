#pragma once
// LevelChecker: the designers' safety net, run headless from the command
// line. `--check-levels` boots the real main scene and, for every level, asks
// the level's kind (game/kinds/LevelKind.h) how to judge it: it validates
// the data (LevelValidation), plays the kind's wrong gestures through the
// real touch input and requires that none wins, then plays the solution and
// requires a win (GesturePlayer). It does so at each shape of kShapes, a
// tablet's, a phone's and a tall phone's, where it also requires the
// level's targets, items and boxes to show inside the picture card. The
// checker itself knows no kind.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/kinds/LevelKind.h"

class LevelChecker {
 public:
  struct Shape {
    const char* name;   // "9:20"
    int width, height;  // pixels of the headless frame
  };
  // The shapes every level is played at. Small frames: the check reads no
  // pixels, and drawing them is most of a headless frame's time.
  static constexpr Shape kShapes[] = {{"9:16", 225, 400}, {"3:4", 300, 400}, {"9:20", 180, 400}};
  // "9:20 (180x400)".
  static std::string ShapeName(const Shape& shape);

  // Checks the given level numbers (all levels when empty) and prints one
  // line per level, then "levels checked: P/N". Boots the main scene when it
  // is not running yet. Returns the process exit code: 0 when all pass.
  static int CheckLevels(const std::vector<int>& levels, std::ostream& out);
  // The gestures that solve a live level, world units: those its file
  // stores (LevelSolution), else the ones its kind makes from its data.
  static std::vector<CheckGesture> SolutionOf(const BaseLevelController& level);
  // The gestures that must not win on a live level: those its file stores,
  // else the ones its kind makes from the level and its solution.
  static std::vector<CheckGesture> WrongGesturesOf(const BaseLevelController& level,
                                                   const std::vector<CheckGesture>& solution);
};
