#pragma once
// Vertex: a corner of a triangle list, in world units, for
// Graphics::DrawTriangles.
#include "engine/core/Types.h"

namespace engine {

struct Vertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;  // 0..1 across the texture
};

}  // namespace engine
