#pragma once
// Turning a rendered surface (a sprite file, a text run, a placeholder) into
// a texture the SDL renderers draw: alpha-blended and smoothly scaled.
#include <SDL2/SDL.h>

namespace engine {

// Frees `surface` (which may be null) and returns its texture, or null when
// there was no surface or the renderer could not make one.
SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace engine
