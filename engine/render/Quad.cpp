/*
 * Builds world quads in the fixed corner order, from a transform or from a plain rectangle.
 */
#include "engine/render/Quad.h"

#include "engine/core/Transform.h"

namespace engine {

Quad Quad::FromTransform(const Transform& t, Vector2 size, Vector2 pivot) {
  const Affine2 m = t.LocalToWorld();
  // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0.5) spans x -1 to 1 and y
  // -0.5 to 0.5.
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  Quad q;
  q.corners[0] = m.Apply({x0, y0});
  q.corners[1] = m.Apply({x0, y1});
  q.corners[2] = m.Apply({x1, y1});
  q.corners[3] = m.Apply({x1, y0});
  return q;
}

Quad Quad::FromRect(const Rect& r) {
  Quad q;
  q.corners[0] = {r.x, r.y};
  q.corners[1] = {r.x, r.y + r.height};
  q.corners[2] = {r.x + r.width, r.y + r.height};
  q.corners[3] = {r.x + r.width, r.y};
  return q;
}

}  // namespace engine
