#pragma once
// LevelSolution: the gesture that solves a level, kept with the level's own
// data so the level checker and the demo mode can play it. A stroke is the
// list of points a finger passes, from landing to lift, in world units
// relative to the level root (so the level may sit anywhere on screen).
// `rest`, when given, holds for each solution stroke the frames the finger
// stays still at each of its points (a scan lens resting on a find).
// `wrong`, when given, replaces the wrong gestures the checker makes itself;
// `wrongRest` holds their rests as `rest` does for the solution (a lens
// resting on a decoy).
// A level kind may make its solution from the level's own data instead (the
// draw level follows its hint line); then no LevelSolution is needed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class LevelSolution : public engine::Component {
 public:
  using Stroke = std::vector<engine::Vector2>;

  std::vector<Stroke> solution;             // world units from the level root
  std::vector<std::vector<int>> rest;       // frames at each point of solution[s]; may be empty
  std::vector<Stroke> wrong;                // world units from the level root; may be empty
  std::vector<std::vector<int>> wrongRest;  // frames at each point of wrong[w]; may be empty

  // A stroke's points in world units, placed by the level root's current
  // position and scale (the points are level units, game/levels/LevelSpace.h).
  Stroke ToWorld(const Stroke& stroke) const;

  void Fields(engine::FieldVisitor& v) override;
};
