/*
 * Ties a collider's lifetime to the physics world and answers questions about one collider. The
 * world-space calls first sync this collider, then walk the fixtures of its body, while
 * LocalShapes asks the derived class directly and needs no world.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

Collider2D::Collider2D() : state_(std::make_unique<detail::ColliderState>()) {
  if (detail::PhysicsWorld* world = detail::PhysicsWorld::Get()) world->Register(this);
}

Collider2D::~Collider2D() {
  // Runs before state_ is freed, so the collider still has its state while the world lets go of
  // it.
  if (detail::PhysicsWorld* world = detail::PhysicsWorld::Get()) world->Unregister(this);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) {
  detail::PhysicsWorld* world = detail::PhysicsWorld::Get();
  if (!world || !world->Sync(this)) return false;
  for (const b2Fixture* f = state_->body->GetFixtureList(); f; f = f->GetNext())
    if (detail::PhysicsWorld::FixtureContains(f, {worldPoint.x, worldPoint.y})) return true;
  return false;
}

Rect Collider2D::bounds() {
  detail::PhysicsWorld* world = detail::PhysicsWorld::Get();
  if (!world || !world->Sync(this) || !state_->body->GetFixtureList()) return {};
  b2AABB box;
  bool first = true;
  for (const b2Fixture* f = state_->body->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB piece;
    // The fixtures' shapes already hold world coordinates, so an identity transform is enough.
    f->GetShape()->ComputeAABB(&piece, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    if (first)
      box = piece;
    else
      box.Combine(piece);
    first = false;
  }
  // Corner plus size: bounds from (1, 2) to (4, 6) give {1, 2, 3, 4}.
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
          box.upperBound.y - box.lowerBound.y};
}

// "enabled" is stored for every component by the loader itself.
void Collider2D::Fields(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("offset", offset);
}

std::vector<ColliderShape> Collider2D::LocalShapes() const {
  std::vector<ColliderShape> shapes;
  BuildLocalShapes(shapes);
  return shapes;
}

}  // namespace engine
