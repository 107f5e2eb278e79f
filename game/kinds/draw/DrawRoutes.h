#pragma once
// DrawRoutes: what the level checker plays on a draw level besides its hint
// line. `routes` are other strokes a player would draw that must win, each
// on its own from the start of the level; `wrong` are strokes that must not
// (the straight line through the obstacle). Points are in the hint line's
// own units, like its positions, so a designer copies them from the line.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class DrawLevelController;

class DrawRoutes : public engine::Component {
 public:
  using Stroke = std::vector<engine::Vector2>;

  std::vector<Stroke> routes;  // must win; the hint line's units
  std::vector<Stroke> wrong;   // must not win; the hint line's units

  void Fields(engine::FieldVisitor& v) override;

  // Whether a stroke (world units) ends where the way it follows leads: its
  // last point within one path width of the end of the hint line or of one
  // of `routes`. Routes of different lengths then all win, and a stroke
  // long enough but stopped half-way does not. True when the level has no
  // hint line or there is no stroke to judge.
  static bool ReachesARouteEnd(const DrawLevelController& level, const Stroke& stroke);
};
