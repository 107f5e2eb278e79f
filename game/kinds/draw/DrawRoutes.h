#pragma once
// DrawRoutes: what the level checker plays on a draw level besides its hint
// line. `routes` are other strokes a player would draw that must win, each
// on its own from the start of the level; `wrong` are strokes that must not
// (the straight line through the obstacle). Points are in the hint line's
// own units, like its positions, so a designer copies them from the line.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class DrawRoutes : public engine::Component {
 public:
  using Stroke = std::vector<engine::Vector2>;

  std::vector<Stroke> routes;  // must win; the hint line's units
  std::vector<Stroke> wrong;   // must not win; the hint line's units

  void Fields(engine::FieldVisitor& v) override;
};
