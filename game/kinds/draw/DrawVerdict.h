#pragma once
// DrawVerdict: what the pen measured of one stroke, for the draw level's
// win check (at the lift) and its bar (while the stroke stays on the path).
struct DrawVerdict {
  static constexpr const char* kName = "draw";

  float length = 0;    // the stroke's length, level units (game/levels/LevelSpace.h)
  bool onPath = true;  // the stroke stayed on the path from its landing to here
};
