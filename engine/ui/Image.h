#pragma once
// Image: a sprite (or, without one, a plain colour block) stretched over its
// RectTransform, with a tint, an optional fill (horizontal, vertical or
// radial, as fill bars and timers need) and an option to keep the sprite's
// proportions inside the rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  std::string sprite;  // sprite name ("ui/button_green", "emoji:🍎"); empty: a colour block
  FillMethod fillMethod = FillMethod::None;  // None: the whole picture
  // Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the side
  // the sweep starts from.
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;         // 0..1 of the picture shown by the fill
  bool fillClockwise = true;    // Radial360 only
  bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle

  Sprite GetSprite() const;
  // Sizes the rectangle to the sprite's own size (canvas units).
  void SetNativeSize();
  // Where the picture is drawn inside the rectangle, in local units
  // (pivot at the origin); smaller than rect() only with preserveAspect.
  Rect DrawRect() const;

  void Draw(Graphics& g) override;
  void Fields(FieldVisitor& v) override;

 private:
  mutable Sprite cached_;
};

}  // namespace engine
