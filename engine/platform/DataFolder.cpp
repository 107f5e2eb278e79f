#include "engine/platform/DataFolder.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

std::string UserDataFolder() {
  char* path = SDL_GetPrefPath("TouchRiddles", "TouchRiddles");
  if (!path) {
    Log::Error(std::string("no user data folder (") + SDL_GetError() + "); progress is kept in memory only");
    return {};
  }
  std::string folder = path;
  SDL_free(path);
  return folder;
}

std::string ExecutableFolder() {
  char* path = SDL_GetBasePath();
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace engine
