#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimators.h"
#include "engine/tween/TweenCore.h"

// The library: the list of tweens it plays, the handles' settings, the
// factories of every kind of tween, and kills by id and by target.
namespace engine {
namespace {

using detail::NonNegative;
using detail::SequenceEntry;
using detail::TweenCore;
using CorePtr = std::shared_ptr<TweenCore>;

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
  return Tween(NewCore(
      duration, std::make_unique<detail::ValueAnimator<T>>(std::move(getter), std::move(setter), end)));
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
  auto animator = std::make_unique<detail::ValueAnimator<T>>(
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
  Tween tween(NewCore(duration, std::make_unique<detail::RotateAnimator>(t, endDegrees, mode)));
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
  Tween tween(NewCore(duration, std::make_unique<detail::PathAnimator>(t, std::move(waypoints), local)));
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

}  // namespace engine
