#pragma once
// Making the platform the app runs on: a window (SDL video, vsync, the
// canvas letterboxed into it) or headless (SDL's offscreen driver, fixed
// 1/60 s steps, never waits). The command line in app/ picks one.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct PlatformOptions {
  bool headless = false;
  int windowWidth = 450;  // logical window size (windowed)
  int windowHeight = 800;
  int headlessWidth = 720;  // pixels of the headless frame
  int headlessHeight = 1280;
  std::string title = "Touch Riddles";
};

// Starts SDL video and a renderer. nullptr (with an error line) when neither
// a window nor a headless renderer can be made. A window asked for where
// there is no display (SDL would fall back to its invisible drivers) is
// refused too, without a line of its own: NoDisplay() then says so.
std::unique_ptr<Platform> CreatePlatform(bool headless);
std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options);

// True when the last CreatePlatform for a window found no display.
bool NoDisplay();

// Sets the window's size in logical pixels (headless: the frame's pixels),
// any shape. It is the size every platform made from now on opens with, and
// a running one is resized at once, so a headless boot can play at a tablet's
// or a tall phone's shape. 0 x 0 goes back to the defaults of
// PlatformOptions for later platforms. False for a negative size.
bool SetWindowSize(int width, int height);

// Keeps pictures rasterised from SVG in folder between runs (made if
// needed); empty turns the cache off, as it is until this is called.
void SetPictureCacheFolder(const std::string& folder);

// Writes the last rendered frame to a PNG. False (with an error line) when
// no platform is running or the file cannot be written.
bool SaveScreenshot(const std::string& file);

}  // namespace engine
