/*
 * Advances the game frame by frame. Step sets the shared Time values before anything else, so all
 * later phases of the frame work from the same delta, while Run supplies that delta and repeats
 * Step until a quit or the frame limit.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

constexpr float kHeadlessDelta = 1.f / 60.f;
// A stall (a debugger, a slow disk) must not make the game jump ahead.
constexpr float kMaxDelta = 0.1f;

}  // namespace

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

void Engine::SetPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }

bool Engine::Step(float dt) {
  // The negated comparison also catches NaN, which fails every comparison; such a frame still
  // runs, with no time passing.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  Time::deltaTime = dt * Time::timeScale;
  // The sum is kept as a double because a float past 524288 seconds would lose a step of 1/60
  // entirely.
  Time::timeAsDouble += Time::deltaTime;
  Time::time = static_cast<float>(Time::timeAsDouble);
  ++Time::frameCount;

  if (platform_) {
    // A quit does not cut the frame short; the remaining phases run and the return value reports
    // it.
    if (!platform_->PollEvents()) quit_ = true;
    platform_->UpdateInput();
  }
  Scene& scene = Scene::Active();
  scene.RunStarts();
  scene.RunUpdates();
  detail::RunRoutines();
  detail::RunInvocations();
  Tweens::Update(Time::deltaTime);
  scene.RunAnimationUpdates();
  scene.RunDestroys();
  if (platform_) {
    platform_->Render();
    platform_->Present();
  }
  return !quit_;
}

void Engine::Run(long long maxFrames) {
  if (!platform_ && maxFrames <= 0) {
    Log::Error("Engine::Run: no platform and no frame limit; nothing to run");
    return;
  }
  for (long long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
    // A two-second stall counts as 0.1 seconds.
    const float dt = platform_ ? std::clamp(platform_->FrameDelta(), 0.f, kMaxDelta) : kHeadlessDelta;
    if (!Step(dt)) break;
    if (platform_) platform_->WaitForNextFrame();
  }
}

void Engine::Reset() {
  // The scene first: OnDestroy hooks may still schedule work, which goes next.
  Scene::Active().Clear();
  detail::ClearSchedules();
  Tweens::Clear();
  Time::deltaTime = 0;
  Time::time = 0;
  Time::timeAsDouble = 0;
  Time::frameCount = 0;
  Time::timeScale = 1;
  quit_ = false;
}

}  // namespace engine
