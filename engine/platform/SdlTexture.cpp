/*
 * Uploads a surface as a texture and frees the surface even when the upload fails, so a rendering
 * result can be passed straight in.
 */
#include "engine/platform/SdlTexture.h"

namespace engine {

SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace engine
