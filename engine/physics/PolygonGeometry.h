#pragma once
// Plane geometry for the colliders: splitting an outline into convex pieces
// Box2D can hold (at most eight corners each) and small distance tests.
#include <vector>

#include "engine/core/Types.h"

namespace engine {

inline constexpr int kMaxConvexCorners = 8;

// Twice the signed area: positive when the outline runs counter-clockwise.
float SignedArea2(const std::vector<Vector2>& outline);
bool IsConvex(const std::vector<Vector2>& outline);
bool SelfCrosses(const std::vector<Vector2>& outline);

// Splits a closed outline (either way round, convex or concave) into convex
// counter-clockwise pieces of at most kMaxConvexCorners corners that cover
// it. Repeated and collinear corners are dropped first. Returns false when
// the outline has no area or crosses itself; pieces then holds what could
// still be cut from it.
bool SplitIntoConvex(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces);

// Distance from p to the segment a-b.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b);

}  // namespace engine
