#pragma once
// Collider2D: the base of the 2D colliders. A collider is an area in its
// object's local units (offset included) that follows the Transform's world
// pose, lossy scale included, and is found by the Physics2D queries. Colliders
// are sensors only: nothing is simulated. A disabled collider, or one on an
// inactive or destroyed object, is never found.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

// One convex piece of a collider, an edge chain or a circle, in local units.
struct ColliderShape {
  enum class Kind { Circle, Convex, Chain };
  Kind kind = Kind::Circle;
  std::vector<Vector2> points;  // circle: its centre; convex: the corners; chain: the points
  float radius = 0;             // circle radius, or the chain's edge radius
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Kept for stored data; every collider is a sensor, so triggers and solid
  // colliders are found alike.
  bool isTrigger = false;
  Vector2 offset;  // local units, added to the shape

  // True when the world point lies inside this collider, whatever its layer
  // (false while it is disabled or its object is inactive).
  bool OverlapPoint(Vector2 worldPoint);
  // World-space bounding box, empty while the collider cannot be found.
  Rect bounds();
  // The shape's pieces in local units, offset included (debug outlines).
  std::vector<ColliderShape> LocalShapes() const;

  void Fields(FieldVisitor& v) override;

 protected:
  Collider2D();
  // The shape in local units, offset included.
  virtual void BuildLocalShapes(std::vector<ColliderShape>& out) const = 0;
  // Appends every value the shape depends on; the world rebuilds the shape
  // only when these (or the transform) change.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;

 private:
  friend class detail::PhysicsWorld;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
