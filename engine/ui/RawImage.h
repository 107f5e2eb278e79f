#pragma once
// RawImage: shows a texture made at run time (a RenderTexture a camera
// draws, such as the eraser's strokes) over its RectTransform. uvRect picks
// the part of the texture shown, (0, 0) at its lower-left. Without a
// texture it draws nothing.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;  // set by code
  Rect uvRect{0, 0, 1, 1};

  void Draw(Graphics& g) override;
  std::shared_ptr<Texture> MainTexture() const override { return texture; }
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
