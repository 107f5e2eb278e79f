#pragma once
// What tweens animate: one value of a transform (kept inside the tween), a
// value through a getter and a setter, or a position along a Catmull-Rom
// path. Each reads its start when its tween starts and writes the value for
// an eased progress.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A transform's value: its start is read from the transform, or zero when the
// transform is already gone; a gone transform is left alone.
void Capture(TransformAnimation& a);
void Apply(TransformAnimation& a, float progress);

template <class T>
struct ValueAnimator : Animator {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};
  ValueAnimator(std::function<T()> g, std::function<void(T)> s, T e)
      : get(std::move(g)), set(std::move(s)), end(e) {}
  void Capture() override { start = get(); }
  void Apply(float progress) override { set(progress == 1.f ? end : Lerp(start, end, progress)); }
};

struct PathAnimator : Animator {
  Handle<Transform> transform;
  std::vector<Vector3> waypoints;
  bool local;
  std::unique_ptr<CatmullRomCurve> curve;
  PathAnimator(Transform* t, std::vector<Vector3> w, bool l);
  void Capture() override;
  void Apply(float progress) override;
};

}  // namespace engine::detail
