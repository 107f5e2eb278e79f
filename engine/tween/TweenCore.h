#pragma once
// Inside the tween library: the state behind a Tween handle and the timeline
// operations its files share (TweenTimeline.cpp plays tweens and builds
// sequences, Tween.cpp keeps the library's pool). Only engine/tween uses it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// What a tween animates through code of its own (a getter and a setter, a
// path): reads its start value when the tween starts and writes the value
// for an eased progress (0 at the start, 1 at the end).
struct Animator {
  virtual ~Animator() = default;
  virtual void Capture() = 0;
  virtual void Apply(float progress) = 0;
};

// The values of a transform a tween can animate without an Animator: the
// common tweens keep everything they need inside their TweenCore, so a frame
// of them reads no memory but the pool and the transform itself.
enum class TransformValue : uint8_t {
  None,
  Position,
  PositionX,
  PositionY,
  LocalPosition,
  LocalScale,
  LocalRotation,
  AnchoredPosition,  // of a RectTransform, in x and y
  AnchoredX,
  AnchoredY,
};

// Handles are checked again only once some object was destroyed since.
constexpr uint64_t kNotChecked = ~uint64_t{0};

struct TransformAnimation {
  Transform* live = nullptr;      // what transform gave when last looked up
  uint64_t liveAt = kNotChecked;  // the handle release count then
  Handle<Transform> transform;
  Vector3 start{};  // float values use x, anchored positions x and y
  Vector3 end{};
  float turn = 0;  // a rotation's signed sweep in degrees
  TransformValue value = TransformValue::None;
  RotateMode mode = RotateMode::Shortest;
};

struct SequenceEntry {
  float time = 0;  // seconds from the sequence's start
  bool isCallback = false;
  bool fired = false;          // the callback ran in the current pass
  TweenCore* tween = nullptr;  // in the library's pool, let go with the sequence
  std::function<void()> callback;
};

// One tween or sequence, in a slot of the library's pool. What a frame of a
// plain tween reads fills the first two cache lines; the rest is read when
// it starts or ends, or only by some kinds.
struct alignas(64) TweenCore {
  // Play state.
  bool active = true;  // neither finished nor killed
  bool paused = false;
  bool nested = false;  // played by a sequence, not by the library
  bool locked = false;  // a sequence that started or was nested: no more building
  bool isSequence = false;
  bool delayDone = false;
  bool captured = false;       // start value read (once, on the first start)
  bool startFired = false;     // OnStart ran in this pass
  bool completeFired = false;  // reached its end in this pass
  bool hasOnUpdate = false;    // onUpdate was given (it may have been emptied since)
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  int loops = 1;       // -1: endless
  float duration = 0;  // one loop; a sequence fixes its own when it starts
  float delay = 0;
  float delayElapsed = 0;
  Handle<Object> target;
  uint64_t targetCheckedAt = kNotChecked;  // the handle release count when target was found live
  double elapsed = 0;                      // seconds played since the delay, all loops
  long long loopIndex = 0;
  TransformAnimation transform;
  std::unique_ptr<Animator> animator;  // what it animates when not a transform's value

  std::function<void()> onUpdate, onStart, onComplete;
  std::string id;
  // A sequence's timeline while it is built.
  std::vector<SequenceEntry> entries;
  float playhead = 0;  // where the last render put it, within a loop
  float timelineEnd = 0;
  float lastInsertTime = 0;

  // The pool's bookkeeping: a slot's generation goes up each time it is let
  // go, so a Tween handle made before reads as empty.
  uint32_t slot = 0;
  uint32_t generation = 1;
};

// Marks a tween (and what it plays) dead; its state is let go later, when no
// code of it can be running.
void Stop(TweenCore& c);
// How long a sequence's timeline is, as built so far.
float TimelineLength(const TweenCore& s);
// One frame of a tween the library plays (not one inside a sequence).
void Advance(TweenCore& c, float dt);
// Jumps a tween to its end, running its end callbacks once.
void Complete(TweenCore& c);

inline float NonNegative(float seconds) { return std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; }

}  // namespace engine::detail
