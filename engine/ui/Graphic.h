#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text,
// UIParticle). It has a colour with alpha, takes part in pointer hit tests
// when raycastTarget is set, and draws with its canvas's sorting order.
// Graphics live on UI objects: their rectangle is the RectTransform's.
#include "engine/core/Types.h"
#include "engine/render/Graphics.h"

namespace engine {

class Canvas;

class Graphic : public Drawable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // hit by pointer tests (IsPointerOverUI, buttons)

  // The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;
  // The colour it is drawn with: color times the tint a Button gives it,
  // with the alpha of every CanvasGroup above multiplied in.
  Color DrawColor() const;
  // A multiplier a Button sets for its pressed and dimmed look.
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // True when the world point lies inside this graphic's rectangle.
  bool ContainsWorldPoint(Vector2 world) const;
  // True when pointer tests may hit it: raycastTarget, on an active canvas
  // that takes the pointer, and no CanvasGroup above blocks it.
  bool IsRaycastable() const;

  // Worked out once a frame: the render pass asks it for every comparison
  // of its sort.
  int SortingOrder() const override;
  void Fields(FieldVisitor& v) override;

 protected:
  // The rectangle as a world quad; false (nothing to draw) without a
  // RectTransform.
  bool RectQuad(Quad& out) const;

 private:
  Color tint_ = Color::White();
  mutable long long sortingFrame_ = -1;
  mutable int sortingOrder_ = 0;
};

}  // namespace engine
