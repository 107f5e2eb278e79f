#pragma once
// CircleCollider2D: a circle around offset. Under non-uniform scale the
// radius takes the larger of the two world scale factors.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units; zero or less is never found

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildLocalShapes(std::vector<ColliderShape>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
