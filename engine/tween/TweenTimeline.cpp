// The timeline: how a tween plays (delay, loops, yoyo, callbacks), and how
// a sequence is built and plays the tweens and callbacks placed on it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimators.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {
namespace {

// Loops a single update may play one by one; beyond that whole loops are skipped.
constexpr long long kMaxLoopsPerUpdate = 64;
// Loop counts stay far inside long long even for absurdly short loops.
constexpr double kLoopIndexLimit = 1e15;

bool TargetAlive(TweenCore& c) {
  if (c.targetCheckedAt == gHandleReleases) return true;
  if (c.target.IsDangling()) return false;
  c.targetCheckedAt = gHandleReleases;
  return true;
}

// Reads the start value; a getter may kill the tween.
void CaptureStart(TweenCore& c) {
  if (c.transform.value != TransformValue::None)
    Capture(c.transform);
  else if (c.animator)
    c.animator->Capture();
}

void ApplyProgress(TweenCore& c, float progress) {
  if (c.transform.value != TransformValue::None)
    Apply(c.transform, progress);
  else if (c.animator)
    c.animator->Apply(progress);
}

// Runs a callback kept in a tween. It is moved out while it runs, so the
// callback may replace itself or kill its tween without pulling the code it
// is running from under its feet.
void CallHook(TweenCore& c, std::function<void()> TweenCore::*slot) {
  std::function<void()>& hook = c.*slot;
  if (!hook) return;
  std::function<void()> fn = std::move(hook);
  hook = nullptr;
  fn();
  if (!hook && c.active) hook = std::move(fn);
}

// The loop that `to` seconds (never negative) fall in, for a loop of d > 0
// seconds. Truncation is the floor here, and far cheaper than std::floor.
long long LoopAt(double to, float d) { return static_cast<long long>(std::min(to / d, kLoopIndexLimit)); }

float PlayLength(const TweenCore& c) {  // all loops, delay excluded
  return c.loops < 0 ? c.duration : c.duration * static_cast<float>(c.loops);
}

void Lock(TweenCore& s) {
  if (s.locked) return;
  s.locked = true;
  if (!s.isSequence) return;
  std::stable_sort(s.entries.begin(), s.entries.end(),
                   [](const SequenceEntry& a, const SequenceEntry& b) { return a.time < b.time; });
  s.duration = TimelineLength(s);
}

bool PlayTo(TweenCore& c, double to, bool forceComplete);
void Seek(TweenCore& c, double to);

// Clears what one pass of a sequence has done, so the next pass plays again.
void ResetPass(TweenCore& c) {
  c.startFired = false;
  c.completeFired = false;
  c.elapsed = 0;
  c.loopIndex = 0;
  c.playhead = 0;
  for (SequenceEntry& e : c.entries) {
    e.fired = false;
    if (e.tween) ResetPass(*e.tween);
  }
}

// Puts a sequence's tweens back to their start values. Later ones go first,
// so where two animate the same value the earliest start value wins.
void RewindChildren(TweenCore& s) {
  for (size_t i = s.entries.size(); i-- > 0;) {
    SequenceEntry& e = s.entries[i];
    if (!e.tween) continue;
    TweenCore& child = *e.tween;
    if (!child.active || !child.captured) continue;
    if (!TargetAlive(child)) {
      Stop(child);
      continue;
    }
    if (child.isSequence)
      RewindChildren(child);
    else
      ApplyProgress(child, 0);
  }
}

bool RenderTimeline(TweenCore& s, float playhead) {
  const float from = s.playhead;
  s.playhead = playhead;
  if (playhead >= from) {
    for (size_t i = 0; i < s.entries.size() && s.active; ++i) {
      SequenceEntry& e = s.entries[i];
      if (playhead < e.time) break;  // sorted: nothing later is reached yet
      if (e.isCallback) {
        if (!e.fired) {
          e.fired = true;
          if (e.callback) e.callback();
        }
        continue;
      }
      TweenCore& child = *e.tween;
      if (!child.active || child.completeFired) continue;
      const double local = static_cast<double>(playhead) - e.time - child.delay;
      if (local < 0) continue;
      PlayTo(child, std::min(local, static_cast<double>(PlayLength(child))), false);
    }
  } else {
    // Playing backwards (a yoyo pass): values follow the playhead, and
    // callbacks it passes run; start and complete callbacks do not.
    for (size_t i = s.entries.size(); i-- > 0 && s.active;) {
      SequenceEntry& e = s.entries[i];
      if (e.time > from) continue;
      if (e.isCallback) {
        if (!e.fired && playhead <= e.time) {
          e.fired = true;
          if (e.callback) e.callback();
        }
        continue;
      }
      TweenCore& child = *e.tween;
      if (!child.active || !child.captured) continue;
      const double local = static_cast<double>(playhead) - e.time - child.delay;
      Seek(child, std::clamp(local, 0.0, static_cast<double>(PlayLength(child))));
    }
  }
  return s.active;
}

// Shows loop c.loopIndex at pos seconds into it.
bool RenderLoop(TweenCore& c, float pos) {
  if (!TargetAlive(c)) {
    Stop(c);
    return false;
  }
  const float d = c.duration;
  float u = d > 0 ? std::clamp(pos / d, 0.f, 1.f) : 1.f;
  if (c.loopType == LoopType::Yoyo && c.loopIndex % 2 == 1) u = 1 - u;
  const float progress = Evaluate(c.ease, u);
  if (c.isSequence) return RenderTimeline(c, std::clamp(progress * d, 0.f, d));
  ApplyProgress(c, progress);
  return c.active;
}

bool NextLoop(TweenCore& c) {
  ++c.loopIndex;
  if (!c.isSequence) return true;
  if (c.loopType == LoopType::Restart) {
    RewindChildren(c);
    c.playhead = 0;
  }
  for (SequenceEntry& e : c.entries) {
    e.fired = false;
    if (e.tween) ResetPass(*e.tween);
  }
  return c.active;
}

// Plays whole loops until loopIndex reaches last, each one to its end so a
// sequence's callbacks run once in every loop.
bool PlayLoopsUpTo(TweenCore& c, long long last) {
  if (last - c.loopIndex > kMaxLoopsPerUpdate) {
    // Skip an even number of loops so a yoyo keeps its direction.
    c.loopIndex += (last - c.loopIndex - kMaxLoopsPerUpdate) / 2 * 2;
  }
  while (c.loopIndex < last) {
    if (!RenderLoop(c, c.duration) || !NextLoop(c)) return false;
  }
  return true;
}

bool Begin(TweenCore& c) {
  Lock(c);
  if (!c.captured) {
    c.captured = true;
    CaptureStart(c);
    if (!c.active) return false;
  }
  if (!c.startFired) {
    c.startFired = true;
    CallHook(c, &TweenCore::onStart);
  }
  return c.active;
}

// Moves c forward to `to` seconds past its delay, over all its loops, running
// its callbacks on the way. False once c has stopped.
bool PlayTo(TweenCore& c, double to, bool forceComplete) {
  if (!c.active) return false;
  if (c.completeFired) return true;
  if (!TargetAlive(c)) {
    Stop(c);
    return false;
  }
  if (!Begin(c)) return false;
  const float d = c.duration;
  const bool endless = c.loops < 0;
  const double total = endless ? std::numeric_limits<double>::infinity() : static_cast<double>(PlayLength(c));

  if (d <= 0 || forceComplete || to >= total) {
    // Completing an endless tween ends its current loop.
    const long long last = endless ? c.loopIndex : c.loops - 1;
    if (!PlayLoopsUpTo(c, last) || !RenderLoop(c, d)) return false;
    c.elapsed = std::max(to, c.elapsed);
    if (c.hasOnUpdate) CallHook(c, &TweenCore::onUpdate);
    if (!c.active) return false;
    c.completeFired = true;
    if (!c.nested) Stop(c);
    CallHook(c, &TweenCore::onComplete);
    return c.active;
  }

  const long long loop = LoopAt(to, d);
  if (!PlayLoopsUpTo(c, loop)) return false;
  const double pos = to - static_cast<double>(c.loopIndex) * d;
  c.elapsed = to;
  if (!RenderLoop(c, static_cast<float>(std::clamp(pos, 0.0, static_cast<double>(d))))) return false;
  if (c.hasOnUpdate) CallHook(c, &TweenCore::onUpdate);
  return c.active;
}

// Shows c at `to` seconds without start or complete callbacks (a sequence
// playing backwards through it).
void Seek(TweenCore& c, double to) {
  const float d = c.duration;
  if (d <= 0 || to >= PlayLength(c)) {
    c.loopIndex = c.loops < 0 ? 0 : c.loops - 1;
    if (!RenderLoop(c, d)) return;
  } else {
    c.loopIndex = LoopAt(to, d);
    if (!RenderLoop(c, static_cast<float>(to - static_cast<double>(c.loopIndex) * d))) return;
  }
  c.elapsed = to;
  if (c.hasOnUpdate) CallHook(c, &TweenCore::onUpdate);
}

bool CanBuild(TweenCore* s, const char* what) {
  if (!s) {
    Log::Error(std::string("Sequence::") + what + ": the sequence handle is empty");
    return false;
  }
  if (!s->active || s->locked) {
    Log::Error(std::string("Sequence::") + what +
               ": the sequence has already started, finished or been put in another; ignored");
    return false;
  }
  return true;
}

// Takes a tween into a sequence; false (with an error line) when it cannot be.
bool Adopt(TweenCore& s, const Tween& t, const char* what) {
  TweenCore* c = t.core();
  if (!c) {
    Log::Error(std::string("Sequence::") + what + ": the tween handle is empty; ignored");
    return false;
  }
  if (c == &s) {
    Log::Error(std::string("Sequence::") + what + ": a sequence cannot hold itself; ignored");
    return false;
  }
  if (!c->active || c->nested || c->captured || c->delayElapsed > 0) {
    Log::Error(std::string("Sequence::") + what +
               ": the tween is already playing, finished or in a sequence; ignored");
    return false;
  }
  if (c->loops < 0) {
    Log::Error(std::string("Sequence::") + what + ": an endless tween inside a sequence plays once");
    c->loops = 1;
  }
  c->nested = true;
  Lock(*c);
  return true;
}

float Span(const TweenCore& c) { return c.delay + PlayLength(c); }

void AddTween(TweenCore& s, float time, const Tween& t) {
  SequenceEntry e;
  e.time = time;
  e.tween = t.core();
  s.timelineEnd = std::max(s.timelineEnd, time + Span(*e.tween));
  s.entries.push_back(std::move(e));
}

void AddCallback(TweenCore& s, float time, std::function<void()> fn) {
  SequenceEntry e;
  e.time = time;
  e.isCallback = true;
  e.callback = std::move(fn);
  s.timelineEnd = std::max(s.timelineEnd, time);
  s.entries.push_back(std::move(e));
}

}  // namespace

// Marks a tween (and what it plays) dead; its state is let go later, when no
// code of it can be running.
void Stop(TweenCore& c) {
  c.active = false;
  for (SequenceEntry& e : c.entries)
    if (e.tween) Stop(*e.tween);
}

float TimelineLength(const TweenCore& s) {
  float end = s.timelineEnd;
  for (const SequenceEntry& e : s.entries)
    if (e.tween) end = std::max(end, e.time + e.tween->delay + PlayLength(*e.tween));
  return end;
}

void Advance(TweenCore& c, float dt) {
  if (!c.active || c.paused || c.nested) return;
  if (!TargetAlive(c)) {
    Stop(c);
    return;
  }
  if (!c.delayDone) {
    c.delayElapsed += dt;
    if (c.delayElapsed < c.delay) return;
    dt = c.delayElapsed - c.delay;
    c.delayDone = true;
  }
  PlayTo(c, c.elapsed + dt, false);
}

void Complete(TweenCore& c) {
  if (!c.active || !TargetAlive(c)) return;
  c.delayDone = true;
  PlayTo(c, c.elapsed, true);
}

}  // namespace engine::detail

namespace engine {

using detail::AddCallback;
using detail::AddTween;
using detail::Adopt;
using detail::CanBuild;
using detail::NonNegative;
using detail::SequenceEntry;
using detail::TweenCore;

// ---------------------------------------------------------------------------
// Sequence building.

Sequence& Sequence::Append(const Tween& t) {
  TweenCore* s = core();
  if (!CanBuild(s, "Append") || !Adopt(*s, t, "Append")) return *this;
  const float at = s->timelineEnd;
  s->lastInsertTime = at;
  AddTween(*s, at, t);
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  TweenCore* s = core();
  if (!CanBuild(s, "Join") || !Adopt(*s, t, "Join")) return *this;
  AddTween(*s, s->lastInsertTime, t);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
  TweenCore* s = core();
  if (!CanBuild(s, "Insert") || !Adopt(*s, t, "Insert")) return *this;
  const float at = NonNegative(atTime);
  s->lastInsertTime = at;
  AddTween(*s, at, t);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenCore* s = core();
  if (CanBuild(s, "AppendInterval")) s->timelineEnd += NonNegative(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenCore* s = core();
  if (!CanBuild(s, "PrependInterval")) return *this;
  const float shift = NonNegative(seconds);
  for (SequenceEntry& e : s->entries) e.time += shift;
  s->timelineEnd += shift;
  s->lastInsertTime += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenCore* s = core();
  if (CanBuild(s, "AppendCallback")) AddCallback(*s, s->timelineEnd, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  TweenCore* s = core();
  if (CanBuild(s, "InsertCallback")) AddCallback(*s, NonNegative(atTime), std::move(fn));
  return *this;
}

}  // namespace engine
