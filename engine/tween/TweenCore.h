#pragma once
// Inside the tween library: the state behind a Tween handle and the timeline
// operations its files share (TweenTimeline.cpp plays tweens and builds
// sequences, Tween.cpp keeps the library's list). Only engine/tween uses it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// What a tween animates: reads its start value when the tween starts and
// writes the value for an eased progress (0 at the start, 1 at the end).
struct Animator {
  virtual ~Animator() = default;
  virtual void Capture() = 0;
  virtual void Apply(float progress) = 0;
};

struct SequenceEntry {
  float time = 0;  // seconds from the sequence's start
  bool isCallback = false;
  std::shared_ptr<TweenCore> tween;
  std::function<void()> callback;
  bool fired = false;  // the callback ran in the current pass
};

struct TweenCore {
  // Settings.
  bool isSequence = false;
  float duration = 0;  // one loop; a sequence fixes its own when it starts
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  std::string id;
  Handle<Object> target;
  std::function<void()> onStart, onUpdate, onComplete;
  std::unique_ptr<Animator> animator;

  // A sequence's timeline while it is built.
  std::vector<SequenceEntry> entries;
  float timelineEnd = 0;
  float lastInsertTime = 0;
  float playhead = 0;  // where the last render put it, within a loop

  // Play state.
  bool active = true;  // neither finished nor killed
  bool paused = false;
  bool nested = false;  // played by a sequence, not by the library
  bool locked = false;  // a sequence that started or was nested: no more building
  bool delayDone = false;
  float delayElapsed = 0;
  bool captured = false;       // start value read (once, on the first start)
  bool startFired = false;     // OnStart ran in this pass
  bool completeFired = false;  // reached its end in this pass
  double elapsed = 0;          // seconds played since the delay, all loops
  long long loopIndex = 0;
};

// Marks a tween (and what it plays) dead; its state is let go later, when no
// code of it can be running.
void Stop(TweenCore& c);
// Lets go of a dead tween's callbacks, values and sequence entries.
void Purge(TweenCore& c);
// How long a sequence's timeline is, as built so far.
float TimelineLength(const TweenCore& s);
// One frame of a tween the library plays (not one inside a sequence).
void Advance(TweenCore& c, float dt);
// Jumps a tween to its end, running its end callbacks once.
void Complete(TweenCore& c);

inline float NonNegative(float seconds) { return std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; }

}  // namespace engine::detail
