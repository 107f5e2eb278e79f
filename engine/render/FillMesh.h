#pragma once
// The part of a picture a fill amount shows, as triangles in the picture's
// unit square (u to the right, v up, both 0..1). Pure geometry: the renderer
// maps the square onto the sprite's quad and its texture.
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Graphics.h"

namespace engine {

// Three points per triangle. An amount of 0 or less gives nothing; 1 or more
// (or FillMethod::None) gives the whole square.
std::vector<Vector2> FillTriangles(FillMethod method, FillOrigin origin, float amount, bool clockwise);

}  // namespace engine
