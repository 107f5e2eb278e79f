// The GPU path of a masked draw: the picture already in the scratch target
// gets its alpha scaled by the mask's through a custom blend mode, colour
// untouched. Only renderers that accept the blend mode take this path.
#include "engine/platform/SdlGraphics.h"

namespace engine {

void SdlGraphics::DrawMaskGpu(SDL_Texture* maskTex, const SDL_Vertex maskQuad[4], MaskMode mode) {
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureBlendMode(maskTex, mode == MaskMode::HideWhereCovered ? hideBlend_ : showBlend_);
  SDL_RenderGeometry(renderer_, maskTex, maskQuad, 4, indices, 6);
  SDL_SetTextureBlendMode(maskTex, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
