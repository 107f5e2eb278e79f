#include <SDL2/SDL.h>

#include "engine/input/KeyNames.h"

namespace engine {

// SDL's own table of names; it needs no initialised video.
bool IsKeyName(const std::string& name) {
  return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

}  // namespace engine
