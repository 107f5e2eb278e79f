#pragma once
// Game time, delayed invocation by method name, waiting routines and the
// seeded random source. All advance only through Engine::Step.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Component;

struct Time {
  static inline float deltaTime = 0;     // seconds of the current frame
  static inline float time = 0;          // seconds since start (paused time excluded)
  static inline int64_t frameCount = 0;  // frames stepped so far
  static inline float timeScale = 1;     // 0 pauses game time (focus loss)
  // The same clock as `time` in double precision; delayed invocations are
  // due by it so a long run does not drift by a frame.
  static inline double timeAsDouble = 0;
};

// Runs target's method `method` after `seconds`, through the table of methods
// its class registered as invocable. An unknown name logs one error line that
// names the class and the method, and nothing runs. Nothing runs either once
// the target is destroyed.
void Invoke(Component* target, const std::string& method, float seconds);
// Cancels pending invocations of target (of one method, or all when empty).
void CancelInvoke(Component* target, const std::string& method = {});
bool IsInvoking(Component* target, const std::string& method);

// Runs `then` on the first frame on which `condition()` holds, tested once per
// frame (the first test is on the next frame's routine phase). Dropped
// silently when target is destroyed first. Returns an id for StopRoutine.
uint64_t StartRoutine(Component* target, std::function<bool()> condition, std::function<void()> then);
void StopRoutine(uint64_t id);

// Seeded uniform random numbers, one stream for the run (--seed).
struct Random {
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // 0..1
};

namespace detail {
// Engine::Step calls these in its frame order.
void RunRoutines();
void RunInvocations();
void ClearSchedules();  // drops every pending invocation and routine (tests)
}  // namespace detail

}  // namespace engine
