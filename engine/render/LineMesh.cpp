#include "engine/render/LineMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddDisc(std::vector<Vector2>& out, Vector2 c, float r, int segments) {
  Vector2 prev{c.x + r, c.y};
  for (int i = 1; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments;
    const Vector2 next{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    out.insert(out.end(), {c, prev, next});
    prev = next;
  }
}

}  // namespace

int DiscSegments(float radiusPixels) {
  if (!(radiusPixels > 0)) return 8;
  return std::clamp(static_cast<int>(std::ceil(radiusPixels * 1.5f)), 8, 64);
}

std::vector<Vector2> LineTriangles(const std::vector<Vector2>& points, float width, int discSegments) {
  std::vector<Vector2> out;
  if (points.empty() || !(width > 0)) return out;
  const float r = width / 2;
  const int segments = std::max(3, discSegments);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i], b = points[i + 1];
    const Vector2 d = b - a;
    const float len = d.Magnitude();
    if (len < 1e-6f) continue;
    const Vector2 n{-d.y / len * r, d.x / len * r};
    out.insert(out.end(), {a + n, b + n, b - n, a + n, b - n, a - n});
  }
  for (const Vector2& p : points) AddDisc(out, p, r, segments);
  return out;
}

}  // namespace engine
