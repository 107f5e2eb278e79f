#pragma once
// SdlPlatform: the Platform on SDL video. Windowed: a resizable HiDPI
// portrait window with a vsynced renderer, SDL mouse, touch, keys and text
// fed to Input, focus loss pausing game time. Headless: SDL's offscreen
// driver (or dummy) and software renderer (SDL_RENDER_DRIVER picks another),
// fixed 1/60 s frames, no waiting; its hidden window gets no events of its
// own. Headless frames are drawn only when their pixels are read (a
// screenshot, a test reading the screen); windowed frames are drawn and
// presented only when the picture changed, or the window needs it again.
#include <SDL2/SDL.h>

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Types.h"
#include "engine/platform/App.h"

namespace engine {

class SdlGraphics;

class SdlPlatform final : public Platform {
 public:
  // Use Create; it returns nullptr (with an error line) when SDL fails.
  static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options);
  ~SdlPlatform() override;

  bool PollEvents() override;
  void UpdateInput() override;
  void Render() override;
  void Present() override;
  float FrameDelta() override;
  void WaitForNextFrame() override;

  bool headless() const { return headless_; }
  // The platform running now, or nullptr.
  static SdlPlatform* Live();
  // Resizes the window (headless: the frame) and takes the new size at once.
  void Resize(int width, int height);
  SdlGraphics& graphics() { return *graphics_; }
  // Handles one SDL event (PollEvents' body; tests feed events through it).
  // False when the event asks to quit.
  bool HandleEvent(const SDL_Event& e);
  bool paused() const { return paused_; }
  // Frames stepped, drawn and presented since the platform was made.
  long long framesStepped() const { return framesStepped_; }
  long long framesDrawn() const;
  long long framesPresented() const { return framesPresented_; }

 private:
  SdlPlatform() = default;
  void UpdateScreenSize();
  void Pause();
  void Resume();
  Vector2 WindowToPixels(float x, float y) const;
  int FingerFor(SDL_FingerID id, bool allocate);

  bool headless_ = false;
  bool vsync_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  float savedTimeScale_ = 1;
  bool mouseDown_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlGraphics> graphics_;
  std::map<SDL_FingerID, int> fingers_;
  // Headless GL frames are never swapped; flushing each one lets the driver
  // run and free the frame's work instead of piling it up.
  void (*glFlush_)() = nullptr;
  Uint64 lastCounter_ = 0;
  // Windowed: the signature of the picture in the window, and whether the
  // window must be drawn again whatever it shows (exposed, resized, shown).
  uint64_t shownSignature_ = 0;
  bool redrawWindow_ = true;
  bool presentThisFrame_ = false;
  long long framesStepped_ = 0;
  long long framesPresented_ = 0;
  Uint64 frameStart_ = 0;
};

}  // namespace engine
