/*
 * Turns the outline into convex pieces for the physics world and supplies the point values by
 * which a changed outline is noticed. The world asks for the key at each sync and for new pieces
 * only when the key differs.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/PolygonGeometry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

const bool kRegistered = RegisterComponent<PolygonCollider2D>("PolygonCollider2D");

void PolygonCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v.Field("points", points);
}

// Runs once per change of the outline, so a bad outline is reported once.
void PolygonCollider2D::BuildLocalShapes(std::vector<ColliderShape>& out) const {
  std::vector<Vector2> outline;
  outline.reserve(points.size());
  // The offset is added before the split, so the pieces need only the transform's matrix
  // afterwards.
  for (Vector2 p : points) outline.push_back(p + offset);
  std::vector<std::vector<Vector2>> pieces;
  if (!SplitIntoConvex(outline, pieces)) {
    const std::string where = gameObject() ? gameObject()->Path() : std::string("(detached)");
    Log::Error("PolygonCollider2D on " + where + ": outline of " + std::to_string(points.size()) +
               (pieces.empty() ? " points has no area; it is never found"
                               : " points crosses itself; only the parts that could be split are found"));
  }
  // Runs after a failed split too: whatever pieces were found still become shapes.
  for (std::vector<Vector2>& piece : pieces)
    out.push_back({ColliderShape::Kind::Convex, std::move(piece), 0});
}

// A point added or removed changes the key's length, so no separate count is needed.
void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  for (Vector2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

}  // namespace engine
