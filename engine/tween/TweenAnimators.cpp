/*
 * Capture stores the value an animation starts from, and Apply writes the blend for a given
 * progress, so Capture has to run first. A TransformAnimation is a plain struct switched on its
 * value kind; PathAnimator follows the same two steps with a curve in place of a start and an end.
 * Both reach their transform through a handle and write nothing once it is gone.
 */
#include "engine/tween/TweenAnimators.h"

#include <cmath>

namespace engine::detail {
namespace {

// The transform, looked up again only once some object was destroyed.
Transform* Live(TransformAnimation& a) {
  if (a.liveAt != gHandleReleases) {
    a.live = a.transform.Get();
    // A failed lookup is stored as kNotChecked, so the next call asks the handle again.
    a.liveAt = a.live ? gHandleReleases : kNotChecked;
  }
  return a.live;
}

}  // namespace

void Capture(TransformAnimation& a) {
  Transform* t = Live(a);
  Vector3 v{};
  if (t) {
    switch (a.value) {
      case TransformValue::None:
        break;
      case TransformValue::Position:
        v = t->position();
        break;
      case TransformValue::PositionX:
        v.x = t->position().x;
        break;
      case TransformValue::PositionY:
        // Single-number kinds keep their value in x whatever the axis, because their factories
        // pass the end as {endY, 0, 0}.
        v.x = t->position().y;
        break;
      case TransformValue::LocalPosition:
        v = t->localPosition();
        break;
      case TransformValue::LocalScale:
        v = t->localScale();
        break;
      case TransformValue::LocalRotation:
        v.x = t->localRotation();
        break;
      case TransformValue::AnchoredPosition:
      case TransformValue::AnchoredX:
      case TransformValue::AnchoredY: {
        // The cast is unchecked; it holds because the anchored kinds are made only by factories
        // that take a RectTransform.
        const Vector2 p = static_cast<RectTransform*>(t)->anchoredPosition;
        v = {a.value == TransformValue::AnchoredY ? p.y : p.x, p.y, 0};
        break;
      }
    }
  }
  a.start = v;
  if (a.value == TransformValue::LocalRotation) {
    a.turn = a.end.x - a.start.x;
    // The remainder lies in -180 to 180: from 350 to 10 the difference of -340 becomes a turn of
    // 20. Full keeps the plain difference.
    if (a.mode == RotateMode::Shortest) a.turn = std::remainder(a.turn, 360.f);
  }
}

void Apply(TransformAnimation& a, float progress) {
  Transform* t = Live(a);
  if (!t) return;
  // The exact end is written at 1, free of rounding. It matters most for a shortest turn, where
  // 350 + 20 would leave 370 instead of the requested 10.
  const bool atEnd = progress == 1.f;
  const float x = atEnd ? a.end.x : Lerp(a.start.x, a.end.x, progress);
  switch (a.value) {
    case TransformValue::None:
      break;
    case TransformValue::Position:
      t->SetPosition(atEnd ? a.end : Lerp(a.start, a.end, progress));
      break;
    case TransformValue::PositionX:
    case TransformValue::PositionY: {
      // The position is read afresh on each call, so the other axes keep what other tweens or code
      // gave them.
      Vector3 p = t->position();
      (a.value == TransformValue::PositionX ? p.x : p.y) = x;
      t->SetPosition(p);
      break;
    }
    case TransformValue::LocalPosition:
      t->SetLocalPosition(atEnd ? a.end : Lerp(a.start, a.end, progress));
      break;
    case TransformValue::LocalScale:
      t->SetLocalScale(atEnd ? a.end : Lerp(a.start, a.end, progress));
      break;
    case TransformValue::LocalRotation:
      t->SetLocalRotation(atEnd ? a.end.x : a.start.x + a.turn * progress);
      break;
    case TransformValue::AnchoredPosition: {
      const Vector2 from{a.start.x, a.start.y}, to{a.end.x, a.end.y};
      static_cast<RectTransform*>(t)->anchoredPosition = atEnd ? to : Lerp(from, to, progress);
      break;
    }
    case TransformValue::AnchoredX:
      static_cast<RectTransform*>(t)->anchoredPosition.x = x;
      break;
    case TransformValue::AnchoredY:
      static_cast<RectTransform*>(t)->anchoredPosition.y = x;
      break;
  }
}

PathAnimator::PathAnimator(Transform* t, std::vector<Vector3> w, bool l)
    : transform(t), waypoints(std::move(w)), local(l) {}

void PathAnimator::Capture() {
  Transform* t = transform.Get();
  std::vector<Vector3> points;
  points.reserve(waypoints.size() + 1);
  points.push_back(t ? (local ? t->localPosition() : t->position()) : Vector3{});
  // The waypoints are copied, not moved, so a later Capture can build a new curve from wherever
  // the transform is then.
  points.insert(points.end(), waypoints.begin(), waypoints.end());
  curve = std::make_unique<CatmullRomCurve>(std::move(points));
}

void PathAnimator::Apply(float progress) {
  Transform* t = transform.Get();
  // There is no curve until Capture has run.
  if (!t || !curve) return;
  const Vector3 p = curve->At(progress);
  if (local)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
}

}  // namespace engine::detail
