/*
 * Draws a line as one polyline, sending only the undrawn tail when the target keeps its pixels.
 * Draw asks FirstNewPoint how much of the line a target already holds, notes the new state with
 * RememberDraw, then flattens the remaining points to 2D for Graphics. Edits and draws are tied
 * together by revision_: a change other than AddPoint moves it on, which makes the kept records
 * stale and forces a whole redraw.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<LineRenderer>("LineRenderer");

std::string Where(const LineRenderer& line) {
  return line.gameObject() ? line.gameObject()->Path() : std::string("(detached line)");
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Log::Error("LineRenderer " + Where(*this) + ": positionCount " + std::to_string(count) +
               " is negative; using 0");
    count = 0;
  }
  // Taken by value before the resize, which may move the storage. With 2 points and count 4,
  // points 2 and 3 become copies of point 1.
  const Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
  // Growing this way counts as a change too, so the next draw starts again from point 0.
  ++revision_;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer " + Where(*this) + ": SetPosition index " + std::to_string(index) +
               " out of range (positionCount " + std::to_string(positionCount()) + ")");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
  ++revision_;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer " + Where(*this) + ": GetPosition index " + std::to_string(index) +
               " out of range (positionCount " + std::to_string(positionCount()) + ")");
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

size_t LineRenderer::FirstNewPoint(uint64_t target) const {
  if (target == 0) return 0;
  for (const KeptDraw& k : kept_) {
    if (k.target != target) continue;
    // width and color are public and can change without touching revision_, so they are compared
    // by value.
    const bool same = k.revision == revision_ && k.width == width && k.color == color && k.drawn > 0 &&
                      k.drawn <= positions_.size();
    return same ? k.drawn : 0;
  }
  return 0;
}

void LineRenderer::RememberDraw(uint64_t target) {
  // A few targets at most: the eraser's texture is made anew for each level.
  constexpr size_t kMostTargets = 4;
  auto it =
      std::find_if(kept_.begin(), kept_.end(), [target](const KeptDraw& k) { return k.target == target; });
  if (it == kept_.end()) {
    // Drops the record added first, not the one used least recently; a target dropped here is
    // drawn whole next time.
    if (kept_.size() >= kMostTargets) kept_.erase(kept_.begin());
    kept_.push_back({});
    // push_back may have moved the elements, so the iterator is taken again.
    it = kept_.end() - 1;
  }
  *it = {target, revision_, positions_.size(), width, color};
}

void LineRenderer::Draw(Graphics& g) {
  if (positions_.empty()) return;
  // Local points move with the object, so only world-space lines build on
  // what a kept target already shows.
  const uint64_t target = useWorldSpace || !transform() ? g.KeptTargetKey() : 0;
  // Must run before RememberDraw, which overwrites the record it reads.
  const size_t firstNew = FirstNewPoint(target);
  if (target != 0) RememberDraw(target);
  if (firstNew >= positions_.size()) return;  // nothing new since the last draw there
  // Continuing a stroke starts at its last drawn point, which has its cap.
  const size_t from = firstNew > 0 ? firstNew - 1 : 0;
  std::vector<Vector2> points;
  // With 5 points of which 3 were drawn, firstNew is 3 and from is 2: points 2, 3 and 4 are sent,
  // without a start cap.
  points.reserve(positions_.size() - from);
  if (useWorldSpace || !transform()) {
    for (size_t i = from; i < positions_.size(); ++i) points.push_back(positions_[i].xy());
  } else {
    const Affine2 m = transform()->LocalToWorld();
    // Here target is 0, so from is 0 as well and the whole list is mapped.
    for (const Vector3& p : positions_) points.push_back(m.Apply(p.xy()));
  }
  g.DrawPolyline(points, width, color, firstNew == 0);
}

void LineRenderer::Fields(FieldVisitor& v) {
  v.Field("width", width);  // world units
  v.Field("color", color);
  v.Field("sortingOrder", sortingOrder);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("positions", positions_);  // world units (local with useWorldSpace off)
  // The visitor is handed positions_ itself and may rewrite it, so earlier draws no longer count.
  ++revision_;
}

}  // namespace engine
