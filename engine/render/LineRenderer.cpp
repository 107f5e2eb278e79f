#include "engine/render/LineRenderer.h"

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
  const Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer " + Where(*this) + ": SetPosition index " + std::to_string(index) +
               " out of range (positionCount " + std::to_string(positionCount()) + ")");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer " + Where(*this) + ": GetPosition index " + std::to_string(index) +
               " out of range (positionCount " + std::to_string(positionCount()) + ")");
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Draw(Graphics& g) {
  if (positions_.empty()) return;
  std::vector<Vector2> points;
  points.reserve(positions_.size());
  if (useWorldSpace || !transform()) {
    for (const Vector3& p : positions_) points.push_back(p.xy());
  } else {
    const Affine2 m = transform()->LocalToWorld();
    for (const Vector3& p : positions_) points.push_back(m.Apply(p.xy()));
  }
  g.DrawPolyline(points, width, color);
}

void LineRenderer::Fields(FieldVisitor& v) {
  v.Field("width", width);  // world units
  v.Field("color", color);
  v.Field("sortingOrder", sortingOrder);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("positions", positions_);  // world units (local with useWorldSpace off)
}

}  // namespace engine
