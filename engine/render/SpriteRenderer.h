#pragma once
// SpriteRenderer: a picture in the world, drawn on its object's transform.
// Its size is in world units; left at (0, 0) it is the sprite's native size
// (128 canvas units to the world unit).
#include <string>

#include "engine/render/Graphics.h"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  std::string sprite;  // sprite name ("fruit/apple", "emoji:🍎")
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  Vector2 size;               // world units; (0, 0): native size
  Vector2 pivot{0.5f, 0.5f};  // 0..1 of the size

  // The world size it is drawn at.
  Vector2 DrawSize() const;
  Sprite GetSprite() const;

  void Draw(Graphics& g) override;
  int SortingOrder() const override { return sortingOrder; }
  void Fields(FieldVisitor& v) override;

 private:
  mutable Sprite cached_;
};

}  // namespace engine
