#pragma once
// MaskedImage: a picture seen through a mask texture that covers the whole
// view, e.g. the cover of an erase level that disappears under the eraser's
// strokes. The mask is the texture shown by a drawable on the `mask` object
// (the level's raw image that shows the erase texture); left unset, the
// picture's own object and then its parents are searched. With no mask
// texture yet the picture is drawn whole. The raw image itself is usually
// given a colour of alpha 0, so that only the picture shows the strokes.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Graphics.h"

namespace engine {

class MaskedImage : public Drawable {
 public:
  std::string sprite;  // the picture
  Color color = Color::White();
  MaskMode mode = MaskMode::HideWhereCovered;
  Vector2 size;  // plain transforms only: world units, (0,0) native
  int sortingOrder = 0;
  Handle<GameObject> mask;  // object whose drawable shows the mask texture

  // A mask set by code wins over the `mask` object.
  void SetMaskTexture(std::shared_ptr<Texture> texture) { maskTexture_ = std::move(texture); }
  std::shared_ptr<Texture> FindMaskTexture() const;

  void Draw(Graphics& g) override;
  int SortingOrder() const override { return sortingOrder; }
  void Fields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Texture> maskTexture_;
  mutable Sprite cached_;
};

}  // namespace engine
