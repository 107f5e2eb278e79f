/*
 * Describes a circle to the physics world as a centre and a radius, and registers the component
 * and its stored radius.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

const bool kRegistered = RegisterComponent<CircleCollider2D>("CircleCollider2D");

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("radius", radius);
}

void CircleCollider2D::BuildLocalShapes(std::vector<ColliderShape>& out) const {
  // The only point is the centre, in local units; the radius is passed on unscaled.
  out.push_back({ColliderShape::Kind::Circle, {offset}, radius});
}

void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const { key.push_back(radius); }

}  // namespace engine
