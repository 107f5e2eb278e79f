#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SanitizerSupport.h"
#include "engine/platform/SdlGraphics.h"

namespace engine {
namespace {

// Headless frames advance by this fixed step, so game time depends on the number of frames and not
// on the machine's speed.
constexpr float kHeadlessStep = 1.f / 60.f;
constexpr float kMaxDelta = 0.1f;
// Whole milliseconds, so slightly under the 16.67 ms of a true 60 Hz frame.
constexpr Uint32 kFrameMs = 16;

// Override priority makes the given driver win over the environment variable of the same hint. The
// hint is reset whether or not the start worked, so the name doesn't stick for a later start. A
// null driver leaves the choice to SDL.
bool StartVideo(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return ok;
}

bool Unset(const char* name) {
  const char* value = SDL_getenv(name);
  return !value || !*value;
}

// The drivers a window may start on. With no Wayland socket to reach (no
// WAYLAND_DISPLAY and no XDG_RUNTIME_DIR), SDL's Wayland probe can only
// fail, and libwayland prints a complaint of its own on the way: it is left
// out. Otherwise SDL picks, or SDL_VIDEODRIVER decides.
const char* WindowDrivers() {
  if (!Unset("SDL_VIDEODRIVER") || !Unset("WAYLAND_DISPLAY") || !Unset("XDG_RUNTIME_DIR")) return nullptr;
  return "x11,kmsdrm,offscreen,dummy";
}

SdlPlatform* gLive = nullptr;
bool noDisplay = false;

}  // namespace

SdlPlatform* SdlPlatform::Live() { return gLive; }

void SdlPlatform::Resize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  UpdateScreenSize();
  redrawWindow_ = true;
  Log::Info("window " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + " px");
}

bool NoDisplay() { return noDisplay; }

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options) {
  noDisplay = false;
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->headless_ = options.headless;
  // Touches arrive as touches only; the mouse is finger 0 on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The software renderer's window surface needs no GL renderer of its own
  // to present it: headless frames are never shown, and a window shows the
  // surface directly (loading the GL driver to copy it costs a lot per frame).
  const char* requestedDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool softwareAsked = requestedDriver && std::string(requestedDriver) == "software";
  if (options.headless || softwareAsked) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (options.headless) {
    if (!StartVideo("offscreen")) {
      Log::Info(std::string("offscreen video driver unavailable (") + SDL_GetError() + "); using dummy");
      if (!StartVideo("dummy")) {
        Log::Error(std::string("no headless video driver: ") + SDL_GetError());
        return nullptr;
      }
    }
  } else if (!StartVideo(WindowDrivers())) {
    Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    return nullptr;
  } else if (const char* driver = SDL_GetCurrentVideoDriver();
             driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    // Without a display SDL falls back to drivers nobody sees. A window that
    // no one can see is refused, unless SDL_VIDEODRIVER names the driver.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || std::strcmp(asked, driver) != 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      noDisplay = true;
      return nullptr;
    }
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    Log::Error(std::string("PNG support missing: ") + IMG_GetError());

  const int w = std::max(1, options.headless ? options.headlessWidth : options.windowWidth);
  const int h = std::max(1, options.headless ? options.headlessHeight : options.windowHeight);
  const Uint32 flags =
      options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  p->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!p->window_) {
    Log::Error(std::string("window could not be made: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  if (!options.headless) SDL_SetWindowMinimumSize(p->window_, 90, 160);

  // Headless frames draw on SDL's software renderer unless SDL_RENDER_DRIVER
  // names another: the same pictures, without loading and starting a GL
  // driver and compiling its shaders first (a large part of a short run).
  const char* chosenDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = options.headless && (!chosenDriver || !*chosenDriver);
  if (!software) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!options.headless) rflags |= SDL_RENDERER_PRESENTVSYNC;
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, rflags);
    if (!p->renderer_)
      Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); using software");
  }
  if (!p->renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!p->renderer_) {
    Log::Error(std::string("renderer could not be made: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window and SDL video
  }
  SDL_RendererInfo info;
  // Headless frames are never presented, so they never wait for a display.
  // The software renderer takes the vsync flag but never waits: its frames
  // are paced by sleeping, like those without vsync.
  if (!options.headless && SDL_GetRendererInfo(p->renderer_, &info) == 0)
    p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name) != "software";
  p->graphics_ = std::make_unique<SdlGraphics>(p->renderer_);
  if (options.headless && SDL_GL_GetCurrentContext())
    p->glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  detail::PinLoadedLibraries();
  p->UpdateScreenSize();
  gLive = p.get();
  p->lastCounter_ = SDL_GetPerformanceCounter();
  p->frameStart_ = p->lastCounter_;
  Log::Info(std::string(options.headless ? "headless " : "window ") + std::to_string(Screen::width) + "x" +
            std::to_string(Screen::height) + " px on " + SDL_GetCurrentVideoDriver() + ", renderer " +
            p->graphics_->RendererName() + (p->vsync_ ? ", vsync" : ""));
  return p;
}

SdlPlatform::~SdlPlatform() {
  if (graphics_)
    Log::Info("frames: " + std::to_string(framesStepped_) + " stepped, " + std::to_string(framesDrawn()) +
              " drawn, " + std::to_string(framesPresented_) + " presented");
  if (gLive == this) gLive = nullptr;
  if (paused_) Time::timeScale = savedTimeScale_;
  graphics_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Prefers the renderer's output size, which is in real pixels; the window size can be in smaller
// units on a high-density display and is only the fallback.
void SdlPlatform::UpdateScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(window_, &w, &h);
  Screen::SetSize(w, h);  // never below 1x1, even for a collapsed window
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (!headless_ && display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Scales the display's DPI to output pixels: a 400 unit wide window with an 800 pixel output
    // gives 2, so 110 becomes 220.
    const float hidpi = ww > 0 ? static_cast<float>(w) / ww : 1.f;
    Screen::dpi = std::clamp(ddpi * hidpi, 48.f, 960.f);  // drivers report nonsense at times
  } else {
    Screen::dpi = 96;
  }
}

// Touches are cancelled on each call, but the rest runs once. Minimising can also bring a focus
// loss, and a second pass would save the time scale of 0, leaving the game frozen after Resume.
void SdlPlatform::Pause() {
  Input::CancelAll();
  if (paused_) return;
  paused_ = true;
  savedTimeScale_ = Time::timeScale;
  Time::timeScale = 0;
  Audio::SetPaused(true);
  Log::Info("focus lost: touches cancelled, game time paused");
}

void SdlPlatform::Resume() {
  if (!paused_) return;
  paused_ = false;
  // Overwrites whatever was written to the time scale during the pause.
  Time::timeScale = savedTimeScale_;
  Audio::SetPaused(false);
  Log::Info("focus back: game time runs");
}

// Scales window units to pixels and flips y to point up. With a 400x300 window and an 800x600
// screen, (100, 50) becomes (200, 500).
Vector2 SdlPlatform::WindowToPixels(float x, float y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(Screen::width) / ww : 1.f;
  const float sy = wh > 0 ? static_cast<float>(Screen::height) / wh : 1.f;
  return {x * sx, Screen::height - y * sy};
}

// Maps SDL's arbitrary finger ids to small numbers, taking the lowest free one; a held mouse
// button occupies 0. If fingers 0 and 1 are down and 0 lifts, the next to land gets 0 again.
// Returns -1 for an unknown id when not allocating.
int SdlPlatform::FingerFor(SDL_FingerID id, bool allocate) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  for (int n = 0;; ++n) {
    bool used = mouseDown_ && n == 0;
    for (const auto& [sdlId, finger] : fingers_) used = used || finger == n;
    if (!used) {
      fingers_[id] = n;
      return n;
    }
  }
}

bool SdlPlatform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Prefs::Save();
      return false;
    case SDL_APP_TERMINATING:
      Prefs::Save();
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      Prefs::Save();
      Pause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Resume();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize();
          redrawWindow_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redrawWindow_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          Pause();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Pause();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          UpdateScreenSize();
          redrawWindow_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          minimised_ = false;
          redrawWindow_ = true;
          Resume();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      Input::Queue({TouchEvent::Kind::Down, 0,
                    WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      Input::Queue({TouchEvent::Kind::Move, 0,
                    WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      Input::Queue({TouchEvent::Kind::Up, 0,
                    WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised 0..1 of the window, y down -> pixels, y up.
      const Vector2 pos{std::clamp(e.tfinger.x, 0.f, 1.f) * Screen::width,
                        (1 - std::clamp(e.tfinger.y, 0.f, 1.f)) * Screen::height};
      const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) break;  // a move or lift of a finger we never saw land
      const auto kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                        : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                                 : TouchEvent::Kind::Move;
      Input::Queue({kind, finger, pos});
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_BACKSPACE) Input::QueueBackspace();
      if (!e.key.repeat) Input::QueueKey(SDL_GetKeyName(e.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      Input::QueueText(e.text.text);
      break;
    default:
      break;
  }
  return true;
}

bool SdlPlatform::PollEvents() {
  // HandleEvent stands first in the && below, so events after a quit are still handled and the
  // false sticks.
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) keepGoing = HandleEvent(e) && keepGoing;
  return keepGoing;
}

void SdlPlatform::UpdateInput() { Input::Update(); }

long long SdlPlatform::framesDrawn() const { return graphics_ ? graphics_->framesDrawn() : 0; }

void SdlPlatform::Render() {
  ++framesStepped_;
  if (headless_) {
    // Nobody sees a headless frame: it is drawn when its pixels are read.
    // Strokes into kept targets cannot wait; they are cheap.
    graphics_->RenderKeptTargets();
    graphics_->MarkStale();
    return;
  }
  // A window shows the same picture until something in it changes: an idle
  // screen is neither drawn nor presented.
  presentThisFrame_ = false;
  if (minimised_) return;
  const uint64_t signature = graphics_->FrameSignature();
  if (!redrawWindow_ && signature == shownSignature_) return;
  shownSignature_ = signature;
  // Only what changed is drawn again, unless the window lost its picture.
  if (redrawWindow_)
    graphics_->RenderFrame();
  else
    graphics_->RenderChanges();
  redrawWindow_ = false;
  presentThisFrame_ = true;
}

void SdlPlatform::Present() {
  // Headless frames stay in the frame texture; nobody looks at the window.
  if (!headless_) {
    if (!presentThisFrame_) return;
    graphics_->Present();
    ++framesPresented_;
    return;
  }
  if (glFlush_) glFlush_();
}

// Time since the previous call. The counter moves on before clamping, so a 2 s stall yields 0.1 s
// and the rest is dropped, not caught up later.
float SdlPlatform::FrameDelta() {
  if (headless_) return kHeadlessStep;
  const Uint64 now = SDL_GetPerformanceCounter();
  const float dt = static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return std::clamp(dt, 0.f, kMaxDelta);
}

void SdlPlatform::WaitForNextFrame() {
  if (headless_) return;
  // With vsync Present already waited; without it (or while minimised, or
  // when nothing was presented) sleep out the rest of a 60 Hz frame.
  if (!vsync_ || minimised_ || paused_ || !presentThisFrame_) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint32 spentMs = static_cast<Uint32>((SDL_GetPerformanceCounter() - frameStart_) * 1000 / freq);
    if (spentMs < kFrameMs) SDL_Delay(kFrameMs - spentMs);
  }
  frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
