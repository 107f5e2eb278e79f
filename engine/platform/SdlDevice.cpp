// Device services on SDL: haptic rumble, opening links and the platform name.
#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/device/DeviceBackend.h"

namespace engine::detail {

namespace {

struct Haptics {
  bool tried = false;
  SDL_Haptic* device = nullptr;
  ~Haptics() {
    if (device) SDL_HapticClose(device);
  }
};

// The first haptic device that can rumble, opened once.
SDL_Haptic* Rumbler() {
  static Haptics haptics;
  if (haptics.tried) return haptics.device;
  // Set before the search, so a search that finds nothing is not repeated: later calls get the
  // null device straight away.
  haptics.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics() && !haptics.device; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    // A device is kept if it supports rumble and its rumble effect initialises; otherwise it is
    // closed at once. Keeping one also ends the loop, through the loop's own condition.
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      haptics.device = h;
    else
      SDL_HapticClose(h);
  }
  return haptics.device;
}

}  // namespace

bool DeviceRumble(float strength, int milliseconds) {
  SDL_Haptic* h = Rumbler();
  return h && SDL_HapticRumblePlay(h, strength, static_cast<Uint32>(milliseconds)) == 0;
}

bool DeviceCanOpenLinks() {
  // The driver name means something once video is running. The offscreen and dummy drivers have no
  // display a player could see, so a headless run reports that links cannot be opened.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool DeviceOpenLink(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

std::string DevicePlatformName() { return SDL_GetPlatform(); }

}  // namespace engine::detail
