#pragma once
// EdgeCollider2D: an open chain of line segments. It has no inside: point
// tests find it only within edgeRadius of a segment; circles find it when
// they touch that band. Rays cross the bare line (the radius is ignored).
#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};  // local units
  float edgeRadius = 0;                                // local units

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildLocalShapes(std::vector<ColliderShape>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
