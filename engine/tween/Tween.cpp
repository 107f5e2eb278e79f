#include "engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimators.h"
#include "engine/tween/TweenCore.h"

// The library: the pool of tweens it plays, the handles' settings, the
// factories of every kind of tween, and kills by id and by target.
namespace engine {
namespace {

using detail::NonNegative;
using detail::SequenceEntry;
using detail::TransformValue;
using detail::TweenCore;

// Tweens live in blocks of slots that never move: code running a tween keeps
// a TweenCore& while callbacks make more tweens, and a frame walks memory
// that is close together instead of tweens scattered over the heap.
constexpr uint32_t kBlockSize = 256;
constexpr size_t kPrefetchAhead = 16;
using Block = std::array<TweenCore, kBlockSize>;

struct Library {
  std::vector<std::unique_ptr<Block>> blocks;
  uint32_t slotsMade = 0;
  std::vector<uint32_t> freeSlots;  // let go, reused before new ones are made
  // The tweens the library plays itself, in the order they were made, so
  // where two animate the same value the later one wins.
  std::vector<uint32_t> playing;
  // Above zero while tween code (and so user callbacks) runs: dead tweens are
  // only let go once nothing of theirs can be on the stack.
  int busy = 0;
};

Library& Lib() {
  static Library lib;
  return lib;
}

TweenCore& At(Library& lib, uint32_t slot) { return (*lib.blocks[slot / kBlockSize])[slot % kBlockSize]; }

struct BusyScope {
  BusyScope() { ++Lib().busy; }
  ~BusyScope() { --Lib().busy; }
};

// Empties a dead tween's slot (and those of the tweens its sequence holds)
// for reuse; handles to it read as empty from now on.
void Release(Library& lib, TweenCore& c) {
  // Moved out first: its callbacks' captures are destroyed last, once the
  // slot is back in order, in case one of them reaches the library.
  TweenCore old = std::move(c);
  c = TweenCore{};
  c.slot = old.slot;
  c.generation = old.generation + 1 == 0 ? 1 : old.generation + 1;
  lib.freeSlots.push_back(c.slot);
  for (SequenceEntry& e : old.entries)
    if (e.tween) Release(lib, *e.tween);
}

// Drops tweens that died or went into a sequence from the list the library
// plays, and lets go of the dead ones, once that is safe.
void Sweep() {
  Library& lib = Lib();
  if (lib.busy > 0) return;
  std::vector<uint32_t> dead;
  std::erase_if(lib.playing, [&](uint32_t slot) {
    const TweenCore& c = At(lib, slot);
    if (c.active && !c.nested) return false;
    if (!c.nested) dead.push_back(slot);  // a sequence lets go of its own
    return true;
  });
  for (uint32_t slot : dead) Release(lib, At(lib, slot));
}

TweenCore& NewCore(float duration) {
  Library& lib = Lib();
  uint32_t slot = 0;
  if (!lib.freeSlots.empty()) {
    slot = lib.freeSlots.back();
    lib.freeSlots.pop_back();
  } else {
    if (lib.slotsMade == lib.blocks.size() * kBlockSize) {
      lib.blocks.push_back(std::make_unique<Block>());
      for (uint32_t i = 0; i < kBlockSize; ++i) (*lib.blocks.back())[i].slot = lib.slotsMade + i;
    }
    slot = lib.slotsMade++;
  }
  TweenCore& c = At(lib, slot);
  c.duration = NonNegative(duration);
  lib.playing.push_back(slot);
  return c;
}

template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  if (!getter || !setter) {
    Log::Error("Tweens::To: a getter and a setter are both needed; no tween made");
    return {};
  }
  TweenCore& c = NewCore(duration);
  c.animator = std::make_unique<detail::ValueAnimator<T>>(std::move(getter), std::move(setter), end);
  return Tween(&c);
}

// A tween of one value of a transform; the transform is its target.
Tween MakeTransformTween(Transform* t, const char* what, TransformValue value, Vector3 end, float duration,
                         RotateMode mode = RotateMode::Shortest) {
  if (!t) {
    Log::Error(std::string("Tweens::") + what + ": no transform given; no tween made");
    return {};
  }
  TweenCore& c = NewCore(duration);
  c.transform.value = value;
  c.transform.mode = mode;
  c.transform.transform.Reset(t);
  c.transform.end = end;
  c.target.Reset(t);
  return Tween(&c);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tween handle.

Tween::Tween(const TweenCore* core) {
  if (!core) return;
  slot_ = core->slot;
  generation_ = core->generation;
}

TweenCore* Tween::core() const {
  if (generation_ == 0) return nullptr;
  Library& lib = Lib();
  if (slot_ >= lib.slotsMade) return nullptr;
  TweenCore& c = At(lib, slot_);
  return c.generation == generation_ ? &c : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = core()) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = core()) c->delay = NonNegative(seconds);
  return *this;
}

Tween& Tween::SetId(const std::string& id) {
  if (TweenCore* c = core()) c->id = id;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenCore* c = core();
  if (!c) return *this;
  if (c->nested && loops < 0) {
    Log::Error("Tween::SetLoops: a tween inside a sequence cannot loop endlessly; it plays once");
    loops = 1;
  }
  c->loops = loops < 0 ? -1 : std::max(1, loops);
  c->loopType = type;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (TweenCore* c = core()) {
    c->target.Reset(target);
    c->targetCheckedAt = detail::kNotChecked;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = core()) {
    c->hasOnUpdate = c->hasOnUpdate || fn;
    c->onUpdate = std::move(fn);
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  TweenCore* c = core();
  if (!c || !c->active) return;
  BusyScope busy;  // its slot stays put while its callbacks run
  if (complete) Complete(*c);
  Stop(*c);
}

void Tween::Pause() {
  if (TweenCore* c = core()) c->paused = true;
}

void Tween::Play() {
  if (TweenCore* c = core()) c->paused = false;
}

bool Tween::IsActive() const {
  const TweenCore* c = core();
  return c && c->active;
}

bool Tween::IsPlaying() const {
  const TweenCore* c = core();
  if (!c || !c->active || c->paused) return false;
  return c->nested ? c->startFired && !c->completeFired : c->delayDone;
}

float Tween::Duration() const {
  const TweenCore* c = core();
  if (!c) return 0;
  return c->isSequence && !c->locked ? TimelineLength(*c) : c->duration;
}

const std::string& Tween::Id() const {
  static const std::string kNone;
  const TweenCore* c = core();
  return c ? c->id : kNone;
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
  return MakeTransformTween(t, "Move", TransformValue::Position, end, duration);
}

Tween Tweens::MoveX(Transform* t, float endX, float duration) {
  return MakeTransformTween(t, "MoveX", TransformValue::PositionX, {endX, 0, 0}, duration);
}

Tween Tweens::MoveY(Transform* t, float endY, float duration) {
  return MakeTransformTween(t, "MoveY", TransformValue::PositionY, {endY, 0, 0}, duration);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
  return MakeTransformTween(t, "LocalMove", TransformValue::LocalPosition, end, duration);
}

Tween Tweens::Rotate(Transform* t, float endDegrees, float duration, RotateMode mode) {
  return MakeTransformTween(t, "Rotate", TransformValue::LocalRotation, {endDegrees, 0, 0}, duration, mode);
}

Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
  return MakeTransformTween(t, "Scale", TransformValue::LocalScale, end, duration);
}

Tween Tweens::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3{end, end, end}, duration);
}

Tween Tweens::AnchorPos(RectTransform* t, Vector2 end, float duration) {
  return MakeTransformTween(t, "AnchorPos", TransformValue::AnchoredPosition, {end.x, end.y, 0}, duration);
}

Tween Tweens::AnchorPosX(RectTransform* t, float endX, float duration) {
  return MakeTransformTween(t, "AnchorPosX", TransformValue::AnchoredX, {endX, 0, 0}, duration);
}

Tween Tweens::AnchorPosY(RectTransform* t, float endY, float duration) {
  return MakeTransformTween(t, "AnchorPosY", TransformValue::AnchoredY, {endY, 0, 0}, duration);
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, bool local) {
  if (!t) {
    Log::Error("Tweens::Path: no transform given; no tween made");
    return {};
  }
  TweenCore& c = NewCore(duration);
  c.animator = std::make_unique<detail::PathAnimator>(t, std::move(waypoints), local);
  c.target.Reset(t);
  return Tween(&c);
}

Sequence Tweens::MakeSequence() {
  TweenCore& c = NewCore(0);
  c.isSequence = true;
  c.ease = Ease::Linear;
  return Sequence(&c);
}

// ---------------------------------------------------------------------------
// The library.

namespace {

template <class Match>
int KillWhere(Match match, bool complete) {
  BusyScope busy;
  Library& lib = Lib();
  // Completing runs callbacks that may kill tweens or make new ones; the new
  // ones go on the end of the list and are left alone, and nothing is let
  // go while this runs.
  const size_t count = lib.playing.size();
  int killed = 0;
  for (size_t i = 0; i < count && i < lib.playing.size(); ++i) {
    TweenCore& c = At(lib, lib.playing[i]);
    if (!c.active || c.nested || !match(c)) continue;
    if (complete) Complete(c);
    Stop(c);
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
  Library& lib = Lib();
  for (uint32_t slot : lib.playing) {
    const TweenCore& c = At(lib, slot);
    if (c.active && !c.nested && c.id == id) return true;
  }
  return false;
}

int Tweens::ActiveCount() {
  Library& lib = Lib();
  int count = 0;
  for (uint32_t slot : lib.playing) {
    const TweenCore& c = At(lib, slot);
    if (c.active && !c.nested) ++count;
  }
  return count;
}

void Tweens::Update(float dt) {
  if (!(dt > 0)) dt = 0;
  Library& lib = Lib();
  bool sweep = false;
  {
    BusyScope busy;
    // Tweens made while this runs (from callbacks) start on the next update.
    const size_t count = lib.playing.size();
    for (size_t i = 0; i < count && i < lib.playing.size(); ++i) {
      // With many tweens their transforms lie all over memory: the one a few
      // tweens ahead is fetched while this one plays. A prefetch never
      // faults, so a stale pointer there does no harm; it is only a hint.
      // None for tweens without a transform: fetching address 0 is slow.
      if (i + kPrefetchAhead < count)
        if (const Transform* ahead = At(lib, lib.playing[i + kPrefetchAhead]).transform.live)
          __builtin_prefetch(ahead, 1);
      TweenCore& c = At(lib, lib.playing[i]);
      Advance(c, dt);
      // One killed later by another tween's callback is dropped next frame.
      if (!c.active || c.nested) sweep = true;
    }
  }
  if (sweep) Sweep();
}

void Tweens::Clear() {
  Library& lib = Lib();
  for (uint32_t slot : lib.playing) Stop(At(lib, slot));
  Sweep();
}

}  // namespace engine
