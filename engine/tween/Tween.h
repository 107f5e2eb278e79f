#pragma once
// The tween library. Tweens belong to the library: Tweens::Update advances
// them once a frame (Engine::Step's tween phase). A Tween value is a handle
// (a slot of the library's pool and its generation); copies refer to the
// same tween, and a handle to a finished or killed tween is inert. A tween
// with a target dies silently when its target is destroyed.
//
//   Tweens::Scale(icon->transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).SetId("Pop");
//   Sequence s = Tweens::MakeSequence();
//   s.Append(Tweens::LocalMove(t, {0, 2, 0}, 0.5f)).AppendInterval(0.2f).AppendCallback([] {...});
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class RectTransform;

namespace detail {
struct TweenCore;
}

enum class LoopType : uint8_t { Restart, Yoyo };
// Shortest: turns the short way round (350 to 10 goes through 0).
// Full: turns through every degree between start and end (0 to 720 spins twice).
enum class RotateMode : uint8_t { Shortest, Full };

class Tween {
 public:
  Tween() = default;
  explicit Tween(const detail::TweenCore* core);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetId(const std::string& id);
  // loops: number of plays, -1 endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The tween dies silently when target is destroyed.
  Tween& SetTarget(const Object* target);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  // Stops it; with complete, jumps to the end first (end callbacks run once).
  void Kill(bool complete = false);
  void Pause();
  void Play();
  bool IsActive() const;   // neither finished nor killed
  bool IsPlaying() const;  // active, not paused, past its delay
  float Duration() const;  // one loop, delay excluded
  const std::string& Id() const;

  // The tween's state while the library keeps it, else nullptr.
  detail::TweenCore* core() const;

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: empty
};

// A timeline of tweens, intervals and callbacks. Tweens added to a sequence
// are played by it and no longer run on their own; each pass of the sequence
// plays them again from their start (their start, update and complete
// callbacks run on every pass). A sequence's own ease maps its playhead and is
// Linear unless set. It can be built only until it starts playing.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const detail::TweenCore* core) : Tween(core) {}
  Sequence& Append(const Tween& t);  // after everything so far
  Sequence& Join(const Tween& t);    // alongside the last appended one
  Sequence& Insert(float atTime, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

struct Tweens {
  // Generic: animates from getter()'s value when the tween starts to end.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration);

  static Tween Move(Transform* t, Vector3 end, float duration);  // world position
  static Tween MoveX(Transform* t, float endX, float duration);  // world x only
  static Tween MoveY(Transform* t, float endY, float duration);  // world y only
  static Tween LocalMove(Transform* t, Vector3 end, float duration);
  // Local z rotation.
  static Tween Rotate(Transform* t, float endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
  static Tween Scale(Transform* t, Vector3 end, float duration);
  static Tween Scale(Transform* t, float end, float duration);
  static Tween AnchorPos(RectTransform* t, Vector2 end, float duration);
  static Tween AnchorPosX(RectTransform* t, float endX, float duration);
  static Tween AnchorPosY(RectTransform* t, float endY, float duration);
  // Catmull-Rom path through waypoints, starting from the current position;
  // the curve passes through every waypoint.
  static Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, bool local = false);

  static Sequence MakeSequence();

  // Kill every tween with this id, or with this target (the transform for
  // transform tweens, else what SetTarget was given). Returns how many.
  static int Kill(const std::string& id, bool complete = false);
  static int KillTarget(const Object* target, bool complete = false);
  static bool IsTweening(const std::string& id);
  static int ActiveCount();

  // The frame's tween phase. Tweens made while it runs (from callbacks) start
  // on the next call; killing any tween from a callback is safe.
  static void Update(float dt);
  static void Clear();  // kills all without callbacks (tests, shutdown)
};

// Catmull-Rom interpolation through points (pure, used by Path); t in [0, 1]
// over the whole polyline, segments weighted by length.
Vector3 CatmullRom(const std::vector<Vector3>& points, float t);

}  // namespace engine
