/*
 * Builds the visible part of a partly filled picture as a flat list of triangle corners in the
 * unit square. Straight fills become one rectangle of two triangles; radial fills become a fan
 * around the centre, whose rim follows the square's edge.
 */
#include "engine/render/FillMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddRect(std::vector<Vector2>& out, float u0, float v0, float u1, float v1) {
  out.insert(out.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u0, v0}, {u1, v1}, {u1, v0}});
}

// Where a ray from the centre at `angle` leaves the unit square.
Vector2 SquareEdge(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Scales the direction until its longer component reaches half the side. At 45 degrees both are
  // about 0.707, so t is 0.707 and the point is the corner (1, 1).
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

// Angles run counterclockwise from the right, with v up, so each origin is the middle of an edge.
float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Bottom:
      return -kPi / 2;
    case FillOrigin::Right:
      return 0;
    case FillOrigin::Top:
      return kPi / 2;
    case FillOrigin::Left:
      return kPi;
  }
  return -kPi / 2;
}

void AddRadial(std::vector<Vector2>& out, FillOrigin origin, float amount, bool clockwise) {
  const float start = StartAngle(origin);
  // With v up, a clockwise sweep has a negative angle.
  const float sweep = amount * 2 * kPi * (clockwise ? -1.f : 1.f);
  // Boundary points: the start, each square corner the sweep passes, the end.
  std::vector<Vector2> rim{SquareEdge(start)};
  const float step = kPi / 2;
  // Corners sit at 45 + k*90 degrees; walk them in the sweep's direction.
  const float firstCorner = clockwise ? std::floor((start - kPi / 4) / step) * step + kPi / 4
                                      : std::ceil((start - kPi / 4) / step) * step + kPi / 4;
  // Without the corners the fan would cut straight across them. A quarter fill from the right,
  // counterclockwise, passes only the 45-degree corner, giving the rim (1, 0.5), (1, 1), (0.5, 1)
  // and two triangles.
  for (int k = 0; k < 5; ++k) {
    float a = firstCorner + (clockwise ? -k : k) * step;
    if (std::fabs(a - start) < 1e-6f) continue;
    const float travelled = std::fabs(a - start);
    if (travelled >= std::fabs(sweep)) break;
    rim.push_back(SquareEdge(a));
  }
  rim.push_back(SquareEdge(start + sweep));
  const Vector2 centre{0.5f, 0.5f};
  for (size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {centre, rim[i], rim[i + 1]});
}

}  // namespace

std::vector<Vector2> FillTriangles(FillMethod method, FillOrigin origin, float amount, bool clockwise) {
  std::vector<Vector2> out;
  if (method == FillMethod::None || amount >= 1) {
    AddRect(out, 0, 0, 1, 1);
    return out;
  }
  if (!(amount > 0)) return out;  // also drops NaN
  switch (method) {
    case FillMethod::Horizontal:
      // Any origin other than Right fills from the left.
      if (origin == FillOrigin::Right)
        AddRect(out, 1 - amount, 0, 1, 1);
      else
        AddRect(out, 0, 0, amount, 1);
      break;
    case FillMethod::Vertical:
      if (origin == FillOrigin::Top)
        AddRect(out, 0, 1 - amount, 1, 1);
      else
        AddRect(out, 0, 0, 1, amount);
      break;
    case FillMethod::Radial360:
      AddRadial(out, origin, amount, clockwise);
      break;
    case FillMethod::None:
      break;
  }
  return out;
}

}  // namespace engine
