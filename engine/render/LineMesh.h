#pragma once
// Triangles for a polyline of a given width with round caps and round joins:
// a rectangle per segment and a disc at every point. Pure geometry in any
// uniform unit (the renderer feeds pixels).
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// Number of segments a disc of this radius (pixels) needs to look round.
int DiscSegments(float radiusPixels);

// Three points per triangle. No points gives nothing; one point is a dot.
std::vector<Vector2> LineTriangles(const std::vector<Vector2>& points, float width, int discSegments);

}  // namespace engine
