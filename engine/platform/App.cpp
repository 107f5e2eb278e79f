/*
 * Keeps one requested window size for the whole process and lays it over the options of each
 * platform made here; a platform that is already running is resized at once. Screenshots are
 * passed on to the current renderer.
 */
#include "engine/platform/App.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

struct WindowSize {
  int width = 0, height = 0;  // 0: the options' own size
};

WindowSize& RequestedSize() {
  static WindowSize size;
  return size;
}

}  // namespace

bool SetWindowSize(int width, int height) {
  if (width < 0 || height < 0) {
    Log::Error("window size " + std::to_string(width) + "x" + std::to_string(height) +
               " is not a size; ignored");
    return false;
  }
  // One zero is enough to clear the request: 0 x 600 drops both numbers, and a live platform keeps
  // its present size.
  if (width == 0 || height == 0) {
    RequestedSize() = {};
    return true;
  }
  RequestedSize() = {width, height};
  if (SdlPlatform* live = SdlPlatform::Live()) live->Resize(width, height);
  return true;
}

std::unique_ptr<Platform> CreatePlatform(bool headless) {
  PlatformOptions options;
  options.headless = headless;
  return CreatePlatform(options);
}

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
  const WindowSize& size = RequestedSize();
  // A stored size is two zeros or two positive numbers. A request replaces the windowed and the
  // headless sizes alike.
  if (size.width <= 0 || size.height <= 0) return SdlPlatform::Create(options);
  PlatformOptions sized = options;
  sized.windowWidth = sized.headlessWidth = size.width;
  sized.windowHeight = sized.headlessHeight = size.height;
  return SdlPlatform::Create(sized);
}

bool SaveScreenshot(const std::string& file) {
  Graphics* g = Graphics::Current();
  if (!g) {
    Log::Error("screenshot " + file + ": no renderer is running");
    return false;
  }
  return g->SaveScreenshot(file);
}

}  // namespace engine
