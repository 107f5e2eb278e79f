#pragma once
// Drawable: everything the render pass draws. Sorted by SortingOrder (lower
// first), then by hierarchy order (depth first, parents before children).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class Graphics;

class Drawable : public Component {
 public:
  virtual void Draw(Graphics& g) = 0;
  // Canvas sorting order for UI, sortingOrder for sprites.
  virtual int SortingOrder() const { return 0; }
  // The texture a drawable shows (a RawImage's), for masks that read it.
  virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
};

}  // namespace engine
