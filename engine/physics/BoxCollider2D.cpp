/*
 * Describes a box to the physics world as one convex piece of four corners, and registers the
 * component and its stored size.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

// The initializer does the registering. A namespace-level const is private to its file, so other
// colliders can reuse the name.
const bool kRegistered = RegisterComponent<BoxCollider2D>("BoxCollider2D");

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("size", size);
}

void BoxCollider2D::BuildLocalShapes(std::vector<ColliderShape>& out) const {
  // A size of (-2, 4) gives half sides 1 and 2; without fabs the corners would run clockwise.
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  out.push_back({ColliderShape::Kind::Convex,
                 {offset + Vector2(-hx, -hy), offset + Vector2(hx, -hy), offset + Vector2(hx, hy),
                  offset + Vector2(-hx, hy)},
                 0});
}

void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
}

}  // namespace engine
