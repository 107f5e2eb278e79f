#pragma once
// Audio: the sound device as a whole. It opens on first use: the default
// driver first and, when that fails (no sound card), once more on SDL's
// dummy driver, so the game runs silent but every source still plays, loops
// and stops as usual.
#include <string>

namespace engine {

struct Audio {
  // Opens the device if it is not open yet; false only when even the dummy
  // driver fails (sounds are then skipped).
  static bool Open();
  static bool IsOpen();
  // The driver in use ("pulseaudio", "alsa", "dummy"), or "" when closed.
  static std::string DriverName();
  // Pauses or resumes every channel (the game going to the background).
  static void SetPaused(bool paused);
  // Stops everything, frees the loaded sounds and closes the device.
  static void Shutdown();
};

}  // namespace engine
