/*
 * The constructor walks each segment in kSamplesPerSegment steps and keeps a running total of
 * straight-line distances. At searches that table for the wanted distance and turns the hit back
 * into a segment and a local parameter, which SegmentPoint feeds to the cubic. The table is not
 * changed after construction. CatmullRom builds a whole curve for a single lookup, so repeated
 * lookups are cheaper on a kept CatmullRomCurve.
 */
#include "engine/tween/CatmullRom.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace engine {
namespace detail {

CatmullRomCurve::CatmullRomCurve(std::vector<Vector3> points) : points_(std::move(points)) {
  // The table stays empty here, so At has to return for zero or one point before it reads
  // arcLength_.
  if (points_.size() < 2) return;
  const size_t segments = points_.size() - 1;
  arcLength_.reserve(segments * kSamplesPerSegment + 1);
  arcLength_.push_back(0);
  Vector3 previous = points_[0];
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const Vector3 p = SegmentPoint(s, static_cast<float>(k) / kSamplesPerSegment);
      arcLength_.push_back(arcLength_.back() + Vector3::Distance(previous, p));
      previous = p;
    }
  }
}

Vector3 CatmullRomCurve::At(float t) const {
  if (points_.empty()) return {};
  // Written as !(t > 0) so that NaN also gives the first point.
  if (points_.size() == 1 || !(t > 0)) return points_.front();
  if (t >= 1) return points_.back();
  const float total = arcLength_.back();
  if (total <= 0) return points_.front();
  // The first sample past the wanted length; the point lies between it and
  // the one before (zero-length stretches are skipped by upper_bound).
  const float wanted = t * total;
  const auto it = std::upper_bound(arcLength_.begin(), arcLength_.end(), wanted);
  if (it == arcLength_.end()) return points_.back();
  // The table starts at 0 and wanted is not negative, so hi is at least 1 and lo cannot wrap.
  const size_t hi = static_cast<size_t>(it - arcLength_.begin());
  const size_t lo = hi - 1;
  const float span = arcLength_[hi] - arcLength_[lo];
  const float f = span > 0 ? (wanted - arcLength_[lo]) / span : 0;
  // With lo = 23 and f = 0.5 this gives segment 2 and u = 0.35.
  const size_t segment = lo / kSamplesPerSegment;
  const float u = (static_cast<float>(lo % kSamplesPerSegment) + f) / kSamplesPerSegment;
  return SegmentPoint(segment, u);
}

Vector3 CatmullRomCurve::SegmentPoint(size_t s, float u) const {
  const size_t last = points_.size() - 1;
  const Vector3 p1 = points_[s];
  const Vector3 p2 = points_[s + 1];
  const Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.f - p2;
  const Vector3 p3 = s + 1 < last ? points_[s + 2] : p2 * 2.f - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

}  // namespace detail

Vector3 CatmullRom(const std::vector<Vector3>& points, float t) {
  return detail::CatmullRomCurve(points).At(t);
}

}  // namespace engine
