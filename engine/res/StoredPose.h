#pragma once
// The "transform" and "rect" records of a stored object, as plain records
// with a Fields list, so they load, save and print like any component.
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

// "transform": {"position": [x, y, z], "rotation": degrees, "scale": [x, y, z]}, world units.
struct PlainPose {
  Vector3 position{0, 0, 0};
  float rotation = 0;
  Vector3 scale{1, 1, 1};

  void Fields(FieldVisitor& v);
  static PlainPose Of(const Transform& t);
  void ApplyTo(Transform& t) const;
};

// "rect": anchors, pivot, anchored position and size in canvas units, plus
// rotation and scale.
struct RectPose {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  float rotation = 0;
  Vector3 scale{1, 1, 1};

  void Fields(FieldVisitor& v);
  static RectPose Of(const RectTransform& t);
  void ApplyTo(RectTransform& t) const;
};

}  // namespace engine
