#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace detail {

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

}  // namespace detail

namespace {

using detail::SequenceEntry;
using detail::TweenCore;
using CorePtr = std::shared_ptr<TweenCore>;

// Loops a single update may play one by one; beyond that whole loops are skipped.
constexpr long long kMaxLoopsPerUpdate = 64;
// Loop counts stay far inside long long even for absurdly short loops.
constexpr double kLoopIndexLimit = 1e15;

struct Library {
  std::vector<CorePtr> tweens;
  // Above zero while tween code (and so user callbacks) runs: dead tweens are
  // only emptied out once nothing of theirs can be on the stack.
  int busy = 0;
};

Library& Lib() {
  static Library lib;
  return lib;
}

struct BusyScope {
  BusyScope() { ++Lib().busy; }
  ~BusyScope() { --Lib().busy; }
};

// ---------------------------------------------------------------------------
// Animators.

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <class T>
struct ValueAnimator : detail::Animator {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};
  ValueAnimator(std::function<T()> g, std::function<void(T)> s, T e)
      : get(std::move(g)), set(std::move(s)), end(e) {}
  void Capture() override { start = get(); }
  void Apply(float progress) override { set(progress == 1.f ? end : Lerp(start, end, progress)); }
};

struct RotateAnimator : detail::Animator {
  Handle<Transform> transform;
  float end;
  RotateMode mode;
  float start = 0;
  float turn = 0;
  RotateAnimator(Transform* t, float e, RotateMode m) : transform(t), end(e), mode(m) {}
  void Capture() override {
    if (Transform* t = transform.Get()) start = t->localRotation();
    turn = end - start;
    if (mode == RotateMode::Shortest) turn = std::remainder(turn, 360.f);
  }
  void Apply(float progress) override {
    if (Transform* t = transform.Get()) t->SetLocalRotation(progress == 1.f ? end : start + turn * progress);
  }
};

// A Catmull-Rom curve through points, sampled so that progress along it is
// spread by arc length: equal steps of t cover equal distances.
class CatmullRomCurve {
 public:
  static constexpr int kSamplesPerSegment = 10;

  explicit CatmullRomCurve(std::vector<Vector3> points) : points_(std::move(points)) {
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    arcLength_.reserve(segments * kSamplesPerSegment + 1);
    arcLength_.push_back(0);
    Vector3 previous = points_[0];
    for (size_t s = 0; s < segments; ++s) {
      for (int k = 1; k <= kSamplesPerSegment; ++k) {
        const Vector3 p = SegmentPoint(s, static_cast<float>(k) / kSamplesPerSegment);
        arcLength_.push_back(arcLength_.back() + Vector3::Distance(previous, p));
        previous = p;
      }
    }
  }

  Vector3 At(float t) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || !(t > 0)) return points_.front();
    if (t >= 1) return points_.back();
    const float total = arcLength_.back();
    if (total <= 0) return points_.front();
    // The first sample past the wanted length; the point lies between it and
    // the one before (zero-length stretches are skipped by upper_bound).
    const float wanted = t * total;
    const auto it = std::upper_bound(arcLength_.begin(), arcLength_.end(), wanted);
    if (it == arcLength_.end()) return points_.back();
    const size_t hi = static_cast<size_t>(it - arcLength_.begin());
    const size_t lo = hi - 1;
    const float span = arcLength_[hi] - arcLength_[lo];
    const float f = span > 0 ? (wanted - arcLength_[lo]) / span : 0;
    const size_t segment = lo / kSamplesPerSegment;
    const float u = (static_cast<float>(lo % kSamplesPerSegment) + f) / kSamplesPerSegment;
    return SegmentPoint(segment, u);
  }

 private:
  // Point u of the way along segment s (from points_[s] to points_[s + 1]);
  // the ends are mirrored so the curve starts and stops heading at its neighbour.
  Vector3 SegmentPoint(size_t s, float u) const {
    const size_t last = points_.size() - 1;
    const Vector3 p1 = points_[s];
    const Vector3 p2 = points_[s + 1];
    const Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.f - p2;
    const Vector3 p3 = s + 1 < last ? points_[s + 2] : p2 * 2.f - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
           0.5f;
  }

  std::vector<Vector3> points_;
  std::vector<float> arcLength_;  // cumulative, at every sample
};

struct PathAnimator : detail::Animator {
  Handle<Transform> transform;
  std::vector<Vector3> waypoints;
  bool local;
  std::unique_ptr<CatmullRomCurve> curve;
  PathAnimator(Transform* t, std::vector<Vector3> w, bool l)
      : transform(t), waypoints(std::move(w)), local(l) {}
  void Capture() override {
    Transform* t = transform.Get();
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(t ? (local ? t->localPosition() : t->position()) : Vector3{});
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    curve = std::make_unique<CatmullRomCurve>(std::move(points));
  }
  void Apply(float progress) override {
    Transform* t = transform.Get();
    if (!t || !curve) return;
    const Vector3 p = curve->At(progress);
    if (local)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  }
};

// ---------------------------------------------------------------------------
// Playing.

bool TargetAlive(const TweenCore& c) { return !c.target.IsDangling(); }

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

// Marks a tween (and what it plays) dead; its state is let go later, when no
// code of it can be running.
void Stop(TweenCore& c) {
  c.active = false;
  for (SequenceEntry& e : c.entries)
    if (e.tween) Stop(*e.tween);
}

void Purge(TweenCore& c) {
  c.onStart = nullptr;
  c.onUpdate = nullptr;
  c.onComplete = nullptr;
  c.animator.reset();
  for (SequenceEntry& e : c.entries)
    if (e.tween) Purge(*e.tween);
  c.entries.clear();
}

float PlayLength(const TweenCore& c) {  // all loops, delay excluded
  return c.loops < 0 ? c.duration : c.duration * static_cast<float>(c.loops);
}

float TimelineLength(const TweenCore& s) {
  float end = s.timelineEnd;
  for (const SequenceEntry& e : s.entries)
    if (e.tween) end = std::max(end, e.time + e.tween->delay + PlayLength(*e.tween));
  return end;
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
    else if (child.animator)
      child.animator->Apply(0);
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
  if (c.animator) c.animator->Apply(progress);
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
    if (c.animator) c.animator->Capture();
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
    CallHook(c, &TweenCore::onUpdate);
    if (!c.active) return false;
    c.completeFired = true;
    if (!c.nested) Stop(c);
    CallHook(c, &TweenCore::onComplete);
    return c.active;
  }

  const auto loop = static_cast<long long>(std::min(std::floor(to / d), kLoopIndexLimit));
  if (!PlayLoopsUpTo(c, loop)) return false;
  const double pos = to - static_cast<double>(c.loopIndex) * d;
  c.elapsed = to;
  if (!RenderLoop(c, static_cast<float>(std::clamp(pos, 0.0, static_cast<double>(d))))) return false;
  CallHook(c, &TweenCore::onUpdate);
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
    c.loopIndex = static_cast<long long>(std::min(std::floor(to / d), kLoopIndexLimit));
    if (!RenderLoop(c, static_cast<float>(to - static_cast<double>(c.loopIndex) * d))) return;
  }
  c.elapsed = to;
  CallHook(c, &TweenCore::onUpdate);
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

// Drops tweens that died or went into a sequence from the library's list,
// and lets go of dead tweens' callbacks and values, once that is safe.
void Sweep() {
  Library& lib = Lib();
  if (lib.busy > 0) return;
  std::erase_if(lib.tweens, [](const CorePtr& c) {
    if (c->active && !c->nested) return false;
    if (!c->active) Purge(*c);
    return true;
  });
}

CorePtr NewCore(float duration, std::unique_ptr<detail::Animator> animator) {
  auto c = std::make_shared<TweenCore>();
  c->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  c->animator = std::move(animator);
  Lib().tweens.push_back(c);
  return c;
}

template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  if (!getter || !setter) {
    Log::Error("Tweens::To: a getter and a setter are both needed; no tween made");
    return {};
  }
  return Tween(
      NewCore(duration, std::make_unique<ValueAnimator<T>>(std::move(getter), std::move(setter), end)));
}

// A tween of one value of a transform; the transform is its target.
template <class T, class Owner>
Tween MakeTransformTween(Owner* t, const char* what, T (*get)(const Owner&), void (*set)(Owner&, T), T end,
                         float duration) {
  if (!t) {
    Log::Error(std::string("Tweens::") + what + ": no transform given; no tween made");
    return {};
  }
  Handle<Owner> handle(t);
  auto animator = std::make_unique<ValueAnimator<T>>(
      [handle, get] {
        Owner* o = handle.Get();
        return o ? get(*o) : T{};
      },
      [handle, set](T v) {
        if (Owner* o = handle.Get()) set(*o, v);
      },
      end);
  Tween tween(NewCore(duration, std::move(animator)));
  tween.SetTarget(t);
  return tween;
}

// A tween of one axis of a transform's world position; the other axes stay
// where they are on every step.
template <float Vector3::*Axis>
Tween MakeAxisMoveTween(Transform* t, const char* what, float end, float duration) {
  return MakeTransformTween<float, Transform>(
      t, what, [](const Transform& o) { return o.position().*Axis; },
      [](Transform& o, float v) {
        Vector3 p = o.position();
        p.*Axis = v;
        o.SetPosition(p);
      },
      end, duration);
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
  e.tween = t.shared();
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

float NonNegative(float seconds) { return std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; }

}  // namespace

// ---------------------------------------------------------------------------
// Tween handle.

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = NonNegative(seconds);
  return *this;
}

Tween& Tween::SetId(const std::string& id) {
  if (core_) core_->id = id;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!core_) return *this;
  if (core_->nested && loops < 0) {
    Log::Error("Tween::SetLoops: a tween inside a sequence cannot loop endlessly; it plays once");
    loops = 1;
  }
  core_->loops = loops < 0 ? -1 : std::max(1, loops);
  core_->loopType = type;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (core_) core_->target.Reset(target);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!core_ || !core_->active) return;
  CorePtr keep = core_;
  BusyScope busy;
  if (complete) Complete(*keep);
  Stop(*keep);
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

bool Tween::IsActive() const { return core_ && core_->active; }

bool Tween::IsPlaying() const {
  if (!core_ || !core_->active || core_->paused) return false;
  return core_->nested ? core_->startFired && !core_->completeFired : core_->delayDone;
}

float Tween::Duration() const {
  if (!core_) return 0;
  return core_->isSequence && !core_->locked ? TimelineLength(*core_) : core_->duration;
}

const std::string& Tween::Id() const {
  static const std::string kNone;
  return core_ ? core_->id : kNone;
}

// ---------------------------------------------------------------------------
// Sequence building.

Sequence& Sequence::Append(const Tween& t) {
  if (!CanBuild(core(), "Append") || !Adopt(*core_, t, "Append")) return *this;
  const float at = core_->timelineEnd;
  core_->lastInsertTime = at;
  AddTween(*core_, at, t);
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  if (!CanBuild(core(), "Join") || !Adopt(*core_, t, "Join")) return *this;
  AddTween(*core_, core_->lastInsertTime, t);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
  if (!CanBuild(core(), "Insert") || !Adopt(*core_, t, "Insert")) return *this;
  const float at = NonNegative(atTime);
  core_->lastInsertTime = at;
  AddTween(*core_, at, t);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanBuild(core(), "AppendInterval")) core_->timelineEnd += NonNegative(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanBuild(core(), "PrependInterval")) return *this;
  const float shift = NonNegative(seconds);
  for (SequenceEntry& e : core_->entries) e.time += shift;
  core_->timelineEnd += shift;
  core_->lastInsertTime += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (CanBuild(core(), "AppendCallback")) AddCallback(*core_, core_->timelineEnd, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (CanBuild(core(), "InsertCallback")) AddCallback(*core_, NonNegative(atTime), std::move(fn));
  return *this;
}

// ---------------------------------------------------------------------------
// Making tweens.

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration) {
  return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
  return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Move(Transform* t, Vector3 end, float duration) {
  return MakeTransformTween<Vector3, Transform>(
      t, "Move", [](const Transform& o) { return o.position(); },
      [](Transform& o, Vector3 v) { o.SetPosition(v); }, end, duration);
}

Tween Tweens::MoveX(Transform* t, float endX, float duration) {
  return MakeAxisMoveTween<&Vector3::x>(t, "MoveX", endX, duration);
}

Tween Tweens::MoveY(Transform* t, float endY, float duration) {
  return MakeAxisMoveTween<&Vector3::y>(t, "MoveY", endY, duration);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
  return MakeTransformTween<Vector3, Transform>(
      t, "LocalMove", [](const Transform& o) { return o.localPosition(); },
      [](Transform& o, Vector3 v) { o.SetLocalPosition(v); }, end, duration);
}

Tween Tweens::Rotate(Transform* t, float endDegrees, float duration, RotateMode mode) {
  if (!t) {
    Log::Error("Tweens::Rotate: no transform given; no tween made");
    return {};
  }
  Tween tween(NewCore(duration, std::make_unique<RotateAnimator>(t, endDegrees, mode)));
  tween.SetTarget(t);
  return tween;
}

Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
  return MakeTransformTween<Vector3, Transform>(
      t, "Scale", [](const Transform& o) { return o.localScale(); },
      [](Transform& o, Vector3 v) { o.SetLocalScale(v); }, end, duration);
}

Tween Tweens::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3{end, end, end}, duration);
}

Tween Tweens::AnchorPos(RectTransform* t, Vector2 end, float duration) {
  return MakeTransformTween<Vector2, RectTransform>(
      t, "AnchorPos", [](const RectTransform& o) { return o.anchoredPosition; },
      [](RectTransform& o, Vector2 v) { o.anchoredPosition = v; }, end, duration);
}

Tween Tweens::AnchorPosX(RectTransform* t, float endX, float duration) {
  return MakeTransformTween<float, RectTransform>(
      t, "AnchorPosX", [](const RectTransform& o) { return o.anchoredPosition.x; },
      [](RectTransform& o, float x) { o.anchoredPosition.x = x; }, endX, duration);
}

Tween Tweens::AnchorPosY(RectTransform* t, float endY, float duration) {
  return MakeTransformTween<float, RectTransform>(
      t, "AnchorPosY", [](const RectTransform& o) { return o.anchoredPosition.y; },
      [](RectTransform& o, float y) { o.anchoredPosition.y = y; }, endY, duration);
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, bool local) {
  if (!t) {
    Log::Error("Tweens::Path: no transform given; no tween made");
    return {};
  }
  Tween tween(NewCore(duration, std::make_unique<PathAnimator>(t, std::move(waypoints), local)));
  tween.SetTarget(t);
  return tween;
}

Sequence Tweens::MakeSequence() {
  CorePtr c = NewCore(0, nullptr);
  c->isSequence = true;
  c->ease = Ease::Linear;
  return Sequence(std::move(c));
}

// ---------------------------------------------------------------------------
// The library.

namespace {

template <class Match>
int KillWhere(Match match, bool complete) {
  BusyScope busy;
  // Completing runs callbacks that may make or kill tweens: work on a copy.
  const std::vector<CorePtr> snapshot = Lib().tweens;
  int killed = 0;
  for (const CorePtr& c : snapshot) {
    if (!c->active || c->nested || !match(*c)) continue;
    if (complete) Complete(*c);
    Stop(*c);
    ++killed;
  }
  return killed;
}

}  // namespace

int Tweens::Kill(const std::string& id, bool complete) {
  if (id.empty()) return 0;  // tweens without an id are never killed by id
  return KillWhere([&id](const TweenCore& c) { return c.id == id; }, complete);
}

int Tweens::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const TweenCore& c) { return c.target.Get() == target; }, complete);
}

bool Tweens::IsTweening(const std::string& id) {
  if (id.empty()) return false;
  for (const CorePtr& c : Lib().tweens)
    if (c->active && !c->nested && c->id == id) return true;
  return false;
}

int Tweens::ActiveCount() {
  int count = 0;
  for (const CorePtr& c : Lib().tweens)
    if (c->active && !c->nested) ++count;
  return count;
}

void Tweens::Update(float dt) {
  if (!(dt > 0)) dt = 0;
  Library& lib = Lib();
  {
    BusyScope busy;
    // Tweens made while this runs (from callbacks) start on the next update.
    const size_t count = lib.tweens.size();
    for (size_t i = 0; i < count && i < lib.tweens.size(); ++i) {
      CorePtr c = lib.tweens[i];
      Advance(*c, dt);
    }
  }
  Sweep();
}

void Tweens::Clear() {
  for (const CorePtr& c : Lib().tweens) Stop(*c);
  Sweep();
}

Vector3 CatmullRom(const std::vector<Vector3>& points, float t) { return CatmullRomCurve(points).At(t); }

}  // namespace engine
