/*
 * Describes an open line to the physics world as one chain piece with its edge radius, and
 * registers the component and its stored fields.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

const bool kRegistered = RegisterComponent<EdgeCollider2D>("EdgeCollider2D");

void EdgeCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("points", points);
  v.Field("edgeRadius", edgeRadius);
}

void EdgeCollider2D::BuildLocalShapes(std::vector<ColliderShape>& out) const {
  ColliderShape chain{ColliderShape::Kind::Chain, {}, edgeRadius};
  chain.points.reserve(points.size());
  for (Vector2 p : points) chain.points.push_back(p + offset);
  out.push_back(std::move(chain));
}

// The key grows with the points, so adding or removing one changes its length even if the other
// values stay.
void EdgeCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(edgeRadius);
  for (Vector2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

}  // namespace engine
