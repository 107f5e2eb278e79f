#pragma once
// Quad: four corners in world units, in the order
// RectTransform::GetWorldCorners gives them: bottom-left, top-left,
// top-right, bottom-right.
#include "engine/core/Types.h"

namespace engine {

class Transform;

struct Quad {
  Vector2 corners[4];
  // The rectangle of `size` (local units) around `pivot` (0..1) of the
  // transform, mapped to the world.
  static Quad FromTransform(const Transform& t, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  static Quad FromRect(const Rect& worldRect);
};

}  // namespace engine
