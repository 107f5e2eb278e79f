#pragma once
// Engine: the frame loop. One Step(dt) runs, in order: platform events, input
// state, pending Starts, Updates (hierarchy order), waiting routines, delayed
// invocations that are due, tweens, animations and particles, deferred
// destroys, render, present. The platform (window or headless) plugs in
// through Platform; tests run without one.
#include <memory>

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  // Reads window and input events into the input queue. Returns false when the
  // player asked to quit.
  virtual bool PollEvents() = 0;
  // Turns queued events into this frame's touches.
  virtual void UpdateInput() = 0;
  virtual void Render() = 0;
  virtual void Present() = 0;
  // Seconds since the previous call (windowed runs); headless returns 1/60.
  virtual float FrameDelta() = 0;
  // Waits for vsync or sleeps until the next frame in windowed runs; headless never waits.
  virtual void WaitForNextFrame() {}
};

class Engine {
 public:
  static Engine& Get();

  void SetPlatform(std::unique_ptr<Platform> platform);
  Platform* platform() const { return platform_.get(); }

  // One frame of dt seconds (game time advances by dt * Time::timeScale).
  // Returns false when the platform reports a quit.
  bool Step(float dt);
  // Runs frames until quit (windowed) or until maxFrames (> 0) are done.
  void Run(long long maxFrames = 0);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Resets scene, schedules, tweens and time: a clean slate between tests.
  void Reset();

 private:
  std::unique_ptr<Platform> platform_;
  bool quit_ = false;
};

}  // namespace engine
