#pragma once
// A Catmull-Rom curve through points, sampled so that progress along it is
// spread by arc length: equal steps of t cover equal distances. Path tweens
// move along one; CatmullRom() in Tween.h is its pure form.
#include <vector>

#include "engine/core/Types.h"

namespace engine::detail {

class CatmullRomCurve {
 public:
  static constexpr int kSamplesPerSegment = 10;

  explicit CatmullRomCurve(std::vector<Vector3> points);
  // The point t of the way along the whole curve, t in [0, 1].
  Vector3 At(float t) const;

 private:
  // Point u of the way along segment s (from points_[s] to points_[s + 1]);
  // the ends are mirrored so the curve starts and stops heading at its neighbour.
  Vector3 SegmentPoint(size_t s, float u) const;

  std::vector<Vector3> points_;
  std::vector<float> arcLength_;  // cumulative, at every sample
};

}  // namespace engine::detail
