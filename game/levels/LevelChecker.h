#pragma once
// LevelChecker: the designers' safety net, run headless from the command
// line. `--check-levels` loads every level in the real main scene, checks its
// data, plays its stored solution through the real touch input and requires
// a win, then plays wrong gestures and requires that they do not win.
// `--build-path` rebuilds a draw level's path colliders from its hint line.
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/core/LevelType.h"

class BaseLevelController;
class LevelSolution;

class LevelChecker {
 public:
  using Stroke = std::vector<engine::Vector2>;

  // Checks the given level numbers (all levels when empty) and prints one
  // line per level, then "levels checked: P/N". Boots the main scene when it
  // is not running yet. Returns the process exit code: 0 when all pass.
  static int CheckLevels(const std::vector<int>& levels, std::ostream& out);

  // Problems with the live level's data, one line each; empty when sound.
  static std::vector<std::string> Validate(const BaseLevelController& level, int number);

  // Plays one stroke (world points) through the input queue, a frame per
  // step, and lifts the finger. False when the landing did not reach the
  // tools (it fell on a button).
  static bool PlayStroke(const Stroke& stroke);
  // Wrong gestures for the live level: the stored ones, or made from its
  // solution (a short stroke off the path or area; the solution with a
  // detour off it).
  static std::vector<Stroke> WrongGestures(const BaseLevelController& level, const LevelSolution& solution);

  // Rewrites a draw level file: the children "Piece<i>" of its MapTool
  // object become colliders along the hint line, in the file's own layout.
  // Returns the process exit code.
  static int BuildPath(const std::string& file, std::ostream& out);
  // The level text with rebuilt path pieces; false (with a reason) on failure.
  static bool RebuildPathText(const std::string& text, const std::string& file, std::string& result,
                              std::string& error);

  // Farthest a stroke point may be from the centre of the view, world units.
  static constexpr float kViewHalfWidth = 2.8125f;
  static constexpr float kViewHalfHeight = 5.f;
  // Longest finger step between two frames when a stroke is played.
  static constexpr float kStepLength = 0.08f;
};
