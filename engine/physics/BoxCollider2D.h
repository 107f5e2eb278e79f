#pragma once
// BoxCollider2D: a rectangle of `size` centred on offset, turning and
// stretching with its object.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};  // local units; the sign is ignored, a zero side is never found

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildLocalShapes(std::vector<ColliderShape>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
