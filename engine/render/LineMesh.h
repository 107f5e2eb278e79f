#pragma once
// Triangles for a polyline of a given width with round caps and round joins:
// a rectangle per segment, a disc at each end and, where the direction
// turns, a fan over the outer side of the turn (the only part of a joint
// the two rectangles leave open). Pure geometry in any uniform unit (the
// renderer feeds pixels).
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// Number of segments a disc of this radius (pixels) needs to look round.
int DiscSegments(float radiusPixels);

// Three points per triangle. No points gives nothing; one point is a dot.
// Without startCap the first point gets no disc: a stroke drawn piece by
// piece into a texture that keeps its pixels already has one there.
std::vector<Vector2> LineTriangles(const std::vector<Vector2>& points, float width, int discSegments,
                                   bool startCap = true);

}  // namespace engine
