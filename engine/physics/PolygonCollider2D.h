#pragma once
// PolygonCollider2D: the area inside a closed outline of points, convex or
// not (a concave outline is split into convex pieces once per change of its
// points). The draw levels' paths are built from these.
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  // Local units, in order around the outline (either way round). Fewer than
  // three distinct points, or a self-crossing outline, logs one error line.
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildLocalShapes(std::vector<ColliderShape>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
