#pragma once
// LensDecoys: the spots of a scan level that answer the lens without being
// what the player looks for (the cat under the lens hisses). A level lists
// them as reactions "on" a picture object (game/levels/LevelReactions.h).
// When the lens has stayed on one, off every target, as long as a find
// would take, its reaction plays once: no report, no win, one failed
// attempt. It plays again only after the lens has left the spot (or the
// finger has lifted) and come back.
#include "engine/core/Types.h"

class BaseLevelController;

class LensDecoys {
 public:
  // One frame of the lens at `lensAt`. `overTarget`: the lens lies on a
  // target this frame, and a find goes before any decoy. `threshold` is the
  // dwell that makes a find on this frame (moving or resting), seconds.
  void Dwell(BaseLevelController& level, engine::Vector2 lensAt, bool overTarget, float threshold);
  // The lens left every spot (a new landing, a cancelled touch).
  void Reset();

  // The reaction under the lens, -1: none (for tests).
  int spot() const { return spot_; }

 private:
  int spot_ = -1;          // index of the reaction whose object the lens is on
  float time_ = 0;         // seconds the lens has stayed on it
  bool answered_ = false;  // its reaction played during this stay
};
