#include "engine/render/LineMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Segments shorter than this add nothing.
constexpr float kMinSegment = 1e-6f;
// Turns smaller than this (radians) leave no gap worth filling.
constexpr float kMinTurn = 1e-3f;

void AddDisc(std::vector<Vector2>& out, Vector2 c, float r, int segments) {
  Vector2 prev{c.x + r, c.y};
  for (int i = 1; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments;
    const Vector2 next{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    out.insert(out.end(), {c, prev, next});
    prev = next;
  }
}

// The round join at c between unit directions in and out: a fan from the
// outer normal of in to the outer normal of out, as fine as a disc.
void AddJoin(std::vector<Vector2>& out, Vector2 c, Vector2 in, Vector2 dirOut, float r, int segments) {
  const float turn = std::atan2(in.x * dirOut.y - in.y * dirOut.x, in.x * dirOut.x + in.y * dirOut.y);
  if (std::fabs(turn) < kMinTurn) return;
  // A left turn opens on the right side of the stroke, a right turn on the left.
  const float start = std::atan2(in.y, in.x) + (turn > 0 ? -kPi / 2 : kPi / 2);
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) * segments / (2 * kPi))));
  Vector2 prev{c.x + r * std::cos(start), c.y + r * std::sin(start)};
  for (int i = 1; i <= pieces; ++i) {
    const float a = start + turn * static_cast<float>(i) / static_cast<float>(pieces);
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

std::vector<Vector2> LineTriangles(const std::vector<Vector2>& points, float width, int discSegments,
                                   bool startCap) {
  std::vector<Vector2> out;
  if (points.empty() || !(width > 0)) return out;
  const float r = width / 2;
  const int segments = std::max(3, discSegments);
  bool haveDirection = false;
  Vector2 lastDirection;
  Vector2 joint = points.front();  // where the last segment ended
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = joint, b = points[i];
    const Vector2 d = b - a;
    const float len = d.Magnitude();
    if (len < kMinSegment) continue;
    const Vector2 unit = d / len;
    if (haveDirection) AddJoin(out, a, lastDirection, unit, r, segments);
    const Vector2 n{-unit.y * r, unit.x * r};
    out.insert(out.end(), {a + n, b + n, b - n, a + n, b - n, a - n});
    lastDirection = unit;
    haveDirection = true;
    joint = b;
  }
  if (startCap) AddDisc(out, points.front(), r, segments);
  if (points.size() > 1) AddDisc(out, points.back(), r, segments);
  return out;
}

}  // namespace engine
