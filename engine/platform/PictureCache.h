#pragma once
// Pictures rasterised from SVG kept on disk between runs, so a start does not
// rasterise its art again: one file per picture and size, named by a hash of
// the SVG's bytes, the size and the rasteriser's version, so a changed file
// or a new SDL_image never shows an old picture. Off until a folder is set.
#include <SDL2/SDL.h>

#include <string>

#include "engine/platform/App.h"
#include "engine/render/Sprite.h"

namespace engine {

// The cached raster of the SVG at width x height (RGBA), or nullptr when
// there is none, it does not read back whole, or no folder is set.
SDL_Surface* LoadCachedPicture(const Sprite::Data& svg, int width, int height);
// Keeps a fresh raster for later runs; a failure is logged once.
void StoreCachedPicture(const Sprite::Data& svg, int width, int height, SDL_Surface* surface);

}  // namespace engine
