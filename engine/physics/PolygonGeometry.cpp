/*
 * Splits a closed outline into convex pieces of limited size and offers the small geometric tests
 * this needs. SplitIntoConvex cleans the outline, makes it counter-clockwise and returns it whole
 * if it is already convex, small and free of crossings. Otherwise Triangulate cuts it into
 * triangles and MergeConvex joins them again, both working on indices into the cleaned points.
 * Both rely on the counter-clockwise order, where a positive Turn means a convex corner.
 */
#include "engine/physics/PolygonGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kWeld = 1e-5f;  // corners closer than this are one corner

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive for a left turn from a over b to c, negative for a right turn, zero on a line. (0,0),
// (1,0), (1,1) gives 1, twice the triangle's area.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }

// Drops repeated corners (the closing one too) and corners on a straight line.
std::vector<Vector2> Clean(const std::vector<Vector2>& outline) {
  std::vector<Vector2> pts;
  for (Vector2 p : outline)
    if (pts.empty() || Vector2::Distance(pts.back(), p) > kWeld) pts.push_back(p);
  while (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) <= kWeld) pts.pop_back();
  // Removing a corner changes the angles at its neighbours, so passes repeat until one removes
  // nothing.
  bool removed = true;
  while (removed && pts.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const Vector2 a = pts[(i + pts.size() - 1) % pts.size()];
      const Vector2 c = pts[(i + 1) % pts.size()];
      // Dividing by both edge lengths leaves the sine of the angle, so the threshold is the same
      // for tiny and huge outlines. A spike that doubles straight back also has sine 0 and goes.
      const float scale = std::max(1e-12f, Vector2::Distance(a, pts[i]) * Vector2::Distance(pts[i], c));
      if (std::fabs(Turn(a, pts[i], c)) / scale < 1e-6f) {
        pts.erase(pts.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  return pts;
}

// Expects the triangle counter-clockwise, as does the test below; a point on a side fails this one
// and passes the other.
bool StrictlyInsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0;
}

bool OnOrInsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Ear clipping over indices of a counter-clockwise outline.
bool Triangulate(const std::vector<Vector2>& pts, std::vector<std::vector<int>>& triangles) {
  // Needs at least three points. Each ear removes one corner, so n corners end as n - 2 triangles;
  // on failure those already cut stay in the list.
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  size_t misses = 0;
  size_t i = 0;
  while (ring.size() > 3) {
    if (misses > ring.size()) return false;  // no ear left: the outline crosses itself
    const size_t n = ring.size();
    const int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
    bool ear = Turn(pts[ia], pts[ib], pts[ic]) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const int ik = ring[k];
      if (ik == ia || ik == ib || ik == ic) continue;
      // A corner touching the ear from outside is fine; one on its inside or
      // on its cutting edge would leave a sliver uncovered.
      if (StrictlyInsideTriangle(pts[ik], pts[ia], pts[ib], pts[ic]) ||
          (OnOrInsideTriangle(pts[ik], pts[ia], pts[ib], pts[ic]) && Turn(pts[ic], pts[ia], pts[ik]) == 0))
        ear = false;
    }
    if (ear) {
      triangles.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i % n));
      misses = 0;
      // After the erase the same index names the next corner; the modulo wraps it when the last
      // one was removed.
      i = i % ring.size();
    } else {
      ++misses;
      i = (i + 1) % n;
    }
  }
  triangles.push_back({ring[0], ring[1], ring[2]});
  return true;
}

// A straight corner (turn 0) is allowed; only a right turn fails.
bool IsConvexRing(const std::vector<Vector2>& pts, const std::vector<int>& ring) {
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i)
    if (Turn(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]) < 0) return false;
  return true;
}

// Joins neighbouring triangles while the union stays convex and small enough,
// so a concave outline costs a handful of pieces instead of one per corner.
void MergeConvex(const std::vector<Vector2>& pts, std::vector<std::vector<int>>& pieces) {
  // Starts over after each merge, because the erase shifts the pieces and a grown piece may now
  // fit ones it was tried with before.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t a = 0; a < pieces.size() && !merged; ++a) {
      for (size_t b = a + 1; b < pieces.size() && !merged; ++b) {
        const std::vector<int>& pa = pieces[a];
        const std::vector<int>& pb = pieces[b];
        // The two shared corners count once: two triangles make 3 + 3 - 2 = 4.
        if (pa.size() + pb.size() - 2 > static_cast<size_t>(kMaxConvexCorners)) continue;
        for (size_t i = 0; i < pa.size() && !merged; ++i) {
          const int u = pa[i], v = pa[(i + 1) % pa.size()];  // edge u->v of a
          for (size_t j = 0; j < pb.size(); ++j) {
            // Both rings run counter-clockwise, so they pass their shared edge in opposite
            // directions.
            if (pb[j] != v || pb[(j + 1) % pb.size()] != u) continue;  // b runs v->u
            // For {0,1,2} and {0,2,3} the shared edge is u = 2, v = 0: the first ring gives 0, 1,
            // 2, the second adds 3, and the union is {0,1,2,3}.
            std::vector<int> joined;
            for (size_t k = 0; k < pa.size(); ++k) joined.push_back(pa[(i + 1 + k) % pa.size()]);  // v .. u
            for (size_t k = 2; k < pb.size(); ++k)
              joined.push_back(pb[(j + k) % pb.size()]);  // after u .. before v
            if (IsConvexRing(pts, joined)) {
              pieces[a] = std::move(joined);
              pieces.erase(pieces.begin() + static_cast<long>(b));
              merged = true;
            }
            // v occurs once in a ring, so no other j can match; after a merge pb must not be read
            // again either.
            break;
          }
        }
      }
    }
  }
}

// True only for a proper crossing, with each segment's ends strictly on both sides of the other.
// Touching or overlapping in line gives a zero turn and does not count.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

// Twice the enclosed area, positive when counter-clockwise: a unit square gives 2 or -2. An empty
// outline gives 0.
float SignedArea2(const std::vector<Vector2>& outline) {
  float sum = 0;
  for (size_t i = 0; i < outline.size(); ++i) sum += Cross(outline[i], outline[(i + 1) % outline.size()]);
  return sum;
}

bool IsConvex(const std::vector<Vector2>& outline) {
  const size_t n = outline.size();
  if (n < 3) return false;
  // Flips the sign of the turns for a clockwise outline, so either winding is accepted.
  const float orientation = SignedArea2(outline) >= 0 ? 1.f : -1.f;
  for (size_t i = 0; i < n; ++i)
    if (orientation * Turn(outline[(i + n - 1) % n], outline[i], outline[(i + 1) % n]) < 0) return false;
  return true;
}

bool SelfCrosses(const std::vector<Vector2>& outline) {
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n])) return true;
    }
  return false;
}

bool SplitIntoConvex(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces) {
  pieces.clear();
  std::vector<Vector2> pts = Clean(outline);
  // Returns with pieces empty, which is how a caller tells an outline without area from one that
  // crosses itself.
  if (pts.size() < 3 || std::fabs(SignedArea2(pts)) <= 1e-12f) return false;
  if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  const bool crosses = SelfCrosses(pts);
  // IsConvex looks at turns alone, and a five-pointed star drawn in one stroke turns the same way
  // at every corner, so the crossing test is needed as well.
  if (!crosses && pts.size() <= static_cast<size_t>(kMaxConvexCorners) && IsConvex(pts)) {
    pieces.push_back(pts);
    return true;
  }
  std::vector<std::vector<int>> rings;
  const bool complete = Triangulate(pts, rings);
  MergeConvex(pts, rings);
  for (const std::vector<int>& ring : rings) {
    std::vector<Vector2>& piece = pieces.emplace_back();
    for (int index : ring) piece.push_back(pts[index]);
  }
  // Triangulate can run to the end on some crossing outlines, so its success alone does not prove
  // the split is right.
  return complete && !crosses;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  // Position of the nearest point along a-b before clamping; a zero-length segment uses a. For p =
  // (5,4), a = (0,0), b = (2,0), t = 10 / 4 = 2.5 is clamped to 1, and the distance to b is 5.
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.f;
  t = std::clamp(t, 0.f, 1.f);
  return Vector2::Distance(p, a + ab * t);
}

}  // namespace engine
