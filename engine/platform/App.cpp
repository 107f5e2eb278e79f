#include "engine/platform/App.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"

namespace engine {

std::unique_ptr<Platform> CreatePlatform(bool headless) {
  PlatformOptions options;
  options.headless = headless;
  return CreatePlatform(options);
}

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
  return SdlPlatform::Create(options);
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
