#pragma once
// Transform: position, rotation (degrees about z) and scale relative to the
// parent, and the object's place in the hierarchy. World units: the camera
// shows 10 units of height; the canvas maps 128 canvas units to one.
#include "engine/core/Component.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Types.h"

namespace engine {

class RectTransform;

class Transform : public Component {
 public:
  // Local pose. For a RectTransform the local position follows from anchors,
  // pivot and anchored position; setting it moves anchoredPosition.
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    detail::NotePoseChange();
  }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    detail::NotePoseChange();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    detail::NotePoseChange();
  }

  // World pose. z is carried through unchanged (used for depth, not drawn).
  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;

  // This transform as a RectTransform; nullptr for a plain one. Cheaper
  // than a dynamic_cast, which layout asks for at every level of the tree.
  virtual RectTransform* AsRect() { return nullptr; }
  virtual const RectTransform* AsRect() const { return nullptr; }

  Affine2 LocalMatrix() const;
  Affine2 LocalToWorld() const;
  Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }

  // Hierarchy.
  Transform* parent() const;
  // Moves the object under newParent (nullptr: scene root). With
  // worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // nullptr (and an error line) when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(const std::string& relativePath) const;

  void Fields(FieldVisitor& v) override;

 protected:
  bool IsTransform() const override { return true; }
  Vector3 localPosition_{0, 0, 0};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
};

// RectTransform: UI layout in canvas units. The rectangle of this object is
// placed in its parent's rectangle by anchors (0..1 of the parent's size), the
// pivot (0..1 of its own size), anchoredPosition (pivot offset from the anchor
// reference point) and sizeDelta (size beyond the anchors' span).
class RectTransform : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  RectTransform* AsRect() override { return this; }
  const RectTransform* AsRect() const override { return this; }
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;

  // The rectangle in local units, pivot at the origin.
  Rect rect() const;
  Vector2 size() const {
    const Rect r = rect();
    return {r.width, r.height};
  }
  void SetSize(Vector2 size);  // keeps anchors; adjusts sizeDelta
  // Four corners in world units: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 out[4]) const;
  // The smallest upright rectangle in world units holding those corners.
  Rect WorldBounds() const;

  void Fields(FieldVisitor& v) override;

 private:
  // Parent rectangle in the parent's local units (a plain or absent parent has none).
  Rect ParentRect() const;
  float localZ_ = 0;
};

}  // namespace engine
