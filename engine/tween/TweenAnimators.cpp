#include "engine/tween/TweenAnimators.h"

#include <cmath>

namespace engine::detail {

RotateAnimator::RotateAnimator(Transform* t, float e, RotateMode m) : transform(t), end(e), mode(m) {}

void RotateAnimator::Capture() {
  if (Transform* t = transform.Get()) start = t->localRotation();
  turn = end - start;
  if (mode == RotateMode::Shortest) turn = std::remainder(turn, 360.f);
}

void RotateAnimator::Apply(float progress) {
  if (Transform* t = transform.Get()) t->SetLocalRotation(progress == 1.f ? end : start + turn * progress);
}

PathAnimator::PathAnimator(Transform* t, std::vector<Vector3> w, bool l)
    : transform(t), waypoints(std::move(w)), local(l) {}

void PathAnimator::Capture() {
  Transform* t = transform.Get();
  std::vector<Vector3> points;
  points.reserve(waypoints.size() + 1);
  points.push_back(t ? (local ? t->localPosition() : t->position()) : Vector3{});
  points.insert(points.end(), waypoints.begin(), waypoints.end());
  curve = std::make_unique<CatmullRomCurve>(std::move(points));
}

void PathAnimator::Apply(float progress) {
  Transform* t = transform.Get();
  if (!t || !curve) return;
  const Vector3 p = curve->At(progress);
  if (local)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
}

}  // namespace engine::detail
