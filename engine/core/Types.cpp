/*
 * Composes, multiplies and inverts 2D affine matrices; in a product the right-hand operand acts on
 * a point first.
 */
#include "engine/core/Types.h"

namespace engine {

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
  const float r = degrees * kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  const float det = a * d - b * c;
  // A collapsed matrix, such as one with scale (0, 1), yields the identity instead of dividing by
  // zero.
  if (std::fabs(det) < 1e-20f) return {};
  const float id = 1.f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

}  // namespace engine
