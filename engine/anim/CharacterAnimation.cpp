/*
 * Poses the component's own object and objects below it from keyframed clips, with position,
 * rotation and scale worked out from a rest state captured once. Starting a clip captures that
 * state, undoes what the outgoing clip posed and shows time 0; each animation phase then advances
 * the clock and poses again. Pose and RestorePose skip targets without a rest entry, so the
 * capture has to come before either. The playing clip is remembered by name in current_ and looked
 * up at each use, so no pointer into the clip list is kept between frames.
 */
#include "engine/anim/CharacterAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SpriteSwap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

namespace {

const bool kRegistered = RegisterComponent<CharacterAnimation>("CharacterAnimation");

// Values after the time that each property's keys carry.
int ValuesOf(const std::string& property) {
  if (property == "position" || property == "scale") return 2;
  if (property == "rotation" || property == "active" || property == "sprite") return 1;
  // Marks an unknown property; Validate tests for it before it works out a key size from the
  // count.
  return -1;
}

// Properties that jump from key to key instead of blending.
bool IsStepped(const std::string& property) { return property == "active" || property == "sprite"; }

// Index of the last key at or before t (0 when t is before the first).
size_t KeyAtOrBefore(const AnimationTrack& track, float t) {
  // The caller must rule out an empty track, for which 0 would be no valid index. With keys at 0,
  // 1 and 2 and t = 1.5 this gives 1; of several keys at the same time the last one wins.
  size_t i = 0;
  while (i + 1 < track.keys.size() && !track.keys[i + 1].empty() && track.keys[i + 1][0] <= t) ++i;
  return i;
}

// Slot 0 of a key is its time, so component 0 is key[1]. A value the key lacks reads as 0: for
// [0.5, 3], component 0 gives 3 and component 1 gives 0.
float ValueAt(const std::vector<float>& key, int component) {
  const size_t index = static_cast<size_t>(component) + 1;
  return index < key.size() ? key[index] : 0.f;
}

}  // namespace

void AnimationTrack::Fields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("property", property);
  v.Field("keys", keys);
  v.Field("sprites", sprites);
  v.Field("ease", ease);
}

void AnimationClip::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("duration", duration);  // seconds
  v.Field("tracks", tracks);
}

// Finds the key before t, then blends towards the next one by the eased share of the time between
// them. With keys [0, 0] and [2, 10], t = 0.5 is a share of 0.25, which InOutSine turns into about
// 0.146, so the result is about 1.46.
float SampleTrack(const AnimationTrack& track, float t, int component) {
  if (track.keys.empty()) return 0;
  const size_t i = KeyAtOrBefore(track, t);
  const std::vector<float>& a = track.keys[i];
  if (a.empty()) return 0;
  // No blending for a stepped property, on or after the last key, or up to the first key's time.
  if (IsStepped(track.property) || i + 1 >= track.keys.size() || t <= a[0]) return ValueAt(a, component);
  const std::vector<float>& b = track.keys[i + 1];
  const float span = b[0] - a[0];
  if (span <= 0) return ValueAt(b, component);
  const float u = Evaluate(track.ease, std::clamp((t - a[0]) / span, 0.f, 1.f));
  return ValueAt(a, component) + (ValueAt(b, component) - ValueAt(a, component)) * u;
}

void CharacterAnimation::Fields(FieldVisitor& v) {
  v.Field("animations", animations);
  v.Field("startAnimation", startAnimation);
  v.Field("timeScale", timeScale);
}

// The first clip wins when names repeat. The pointer leads into the animations vector, so it holds
// only until that vector changes.
const AnimationClip* CharacterAnimation::FindClip(const std::string& name) const {
  for (const AnimationClip& clip : animations)
    if (clip.name == name) return &clip;
  return nullptr;
}

AnimationClip* CharacterAnimation::FindClip(const std::string& name) {
  for (AnimationClip& clip : animations)
    if (clip.name == name) return &clip;
  return nullptr;
}

// Captures first because the call may come before Awake. The lookup is by object, so a target with
// only a rotation track answers too; on false, position is left untouched.
bool CharacterAnimation::RestPositionOf(const std::string& target, Vector3& position) {
  CaptureRest();
  Transform* t = target.empty() ? transform() : transform()->Find(target);
  const Rest* rest = t ? RestOf(t) : nullptr;
  if (!rest) return false;
  position = rest->position;
  return true;
}

void CharacterAnimation::Awake() { CaptureRest(); }

void CharacterAnimation::Start() {
  // A clip started before Start ran is kept, so startAnimation does not override it.
  if (!startAnimation.empty() && current_.empty()) SetAnimation(0, startAnimation, true);
}

bool CharacterAnimation::SetAnimation(int track, const std::string& name, bool loop,
                                      CompleteHandler onComplete) {
  if (track != 0) {
    Log::Error("CharacterAnimation on " + gameObject()->Path() + ": no track " + std::to_string(track) +
               " (only track 0 plays); \"" + name + "\" not started");
    return false;
  }
  // The order matters: the rest state has to exist before anything is posed, and RestorePose needs
  // current_ to still name the outgoing clip. An unknown name is noticed only afterwards, so that
  // failure leaves the outgoing clip's targets at rest.
  CaptureRest();
  RestorePose();  // what the outgoing clip posed; the game's own changes stay
  const AnimationClip* clip = FindClip(name);
  if (!clip) {
    Log::Error("CharacterAnimation on " + gameObject()->Path() + ": no animation \"" + name +
               "\"; track stopped");
    // Advance and IsComplete both test current_ first, so emptying it is enough to stop the track.
    current_.clear();
    onComplete_ = nullptr;
    return false;
  }
  current_ = name;
  loop_ = loop;
  completed_ = false;
  time_ = 0;
  onComplete_ = std::move(onComplete);
  // Poses at once, so the object does not stand in its rest pose until the next animation phase.
  Pose(*clip, 0);
  return true;
}

void CharacterAnimation::ClearTrack(int track) {
  if (track != 0) return;
  // Has to run before current_ is cleared, as it finds the clip by that name. The handler is then
  // dropped without being called.
  RestorePose();
  current_.clear();
  onComplete_ = nullptr;
  completed_ = false;
  time_ = 0;
}

void CharacterAnimation::AnimationUpdate() { Advance(Time::deltaTime); }

void CharacterAnimation::Advance(float dt) {
  // A clip played once keeps its last frame and reports only once, because later calls stop here.
  if (current_.empty() || (completed_ && !loop_)) return;
  const AnimationClip* clip = FindClip(current_);
  if (!clip) return;
  // The floor of a millisecond keeps the divisor of fmod below above zero.
  const float duration = std::max(clip->duration, 1e-3f);
  // A negative dt counts as 0. With timeScale 2, a dt of 0.016 moves the clip on by 0.032 seconds.
  time_ += std::max(dt, 0.f) * timeScale;
  if (time_ < duration) {
    Pose(*clip, time_);
    return;
  }
  // The end of a pass: pose the last frame, then tell the listeners. A
  // handler may start another clip, which then owns the pose and the time.
  const std::string finished = current_;
  if (loop_) {
    // The overshoot carries into the next pass: with duration 1, a clock at 1.2 goes on from 0.2.
    // A step that spans several passes still reports one completion.
    time_ = std::fmod(time_, duration);
    Pose(*clip, duration);
  } else {
    time_ = duration;
    // Set before the handlers run, so IsComplete is already true inside them.
    completed_ = true;
    Pose(*clip, duration);
  }
  // Called through a copy, because a handler that calls SetAnimation replaces onComplete_ while it
  // is still running.
  const CompleteHandler handler = onComplete_;
  if (handler) handler(finished);
  Complete.Raise(finished);
  // Moves on from the last frame to the carried-over time, unless a handler changed the clip. If
  // one restarted the same clip looped, time_ is 0 and this shows its first frame again.
  if (loop_ && current_ == finished) Pose(*clip, time_);
}

// Entries are added only in CaptureRest, which fills the list once, so the returned pointer stays
// good after that.
CharacterAnimation::Rest* CharacterAnimation::RestOf(Transform* t) {
  for (Rest& r : rest_)
    if (r.target.Get() == t) return &r;
  return nullptr;
}

void CharacterAnimation::CaptureRest() {
  // One capture only: a second one, taken while a clip plays, would record posed values as rest. A
  // target that is missing now gets no entry and is not posed later either.
  if (restCaptured_) return;
  restCaptured_ = true;
  for (const AnimationClip& clip : animations) {
    for (const AnimationTrack& track : clip.tracks) {
      Transform* t = track.target.empty() ? transform() : transform()->Find(track.target);
      // Tracks that share an object share one entry, such as a position and a rotation track on
      // "Bee".
      if (!t || RestOf(t)) continue;
      Rest r;
      r.target.Reset(t);
      r.position = t->localPosition();
      r.rotation = t->localRotation();
      r.scale = t->localScale();
      r.active = t->gameObject()->activeSelf();
      r.sprite = SpriteNameOf(*t->gameObject());
      rest_.push_back(r);
    }
  }
}

void CharacterAnimation::RestorePose() {
  // Only the properties the clip on the track animates go back: a picture the
  // game showed or hid itself (a question mark put away on a win) stays so.
  const AnimationClip* clip = current_.empty() ? nullptr : FindClip(current_);
  if (!clip) return;
  for (const AnimationTrack& track : clip->tracks) {
    Transform* t = track.target.empty() ? transform() : transform()->Find(track.target);
    const Rest* r = t ? RestOf(t) : nullptr;
    if (!r) continue;
    if (track.property == "position") {
      t->SetLocalPosition(r->position);
    } else if (track.property == "rotation") {
      t->SetLocalRotation(r->rotation);
    } else if (track.property == "scale") {
      t->SetLocalScale(r->scale);
    } else if (track.property == "active") {
      if (t->gameObject()->activeSelf() != r->active) t->gameObject()->SetActive(r->active);
    } else if (track.property == "sprite") {
      // An empty name means no named picture was found at capture, so there is none to put back.
      if (!r->sprite.empty()) SetSpriteOf(*t->gameObject(), r->sprite);
    }
  }
}

// Works from the rest values and not from the current ones, so posing the same time twice gives
// the same result and no error builds up over frames.
void CharacterAnimation::Pose(const AnimationClip& clip, float t) {
  for (const AnimationTrack& track : clip.tracks) {
    if (track.keys.empty()) continue;
    Transform* target = track.target.empty() ? transform() : transform()->Find(track.target);
    Rest* rest = target ? RestOf(target) : nullptr;
    if (!rest) continue;  // Validate reports missing targets; playing skips them
    if (track.property == "position") {
      // A rest x of 10 and a sampled 3 give 13; z stays at its rest value.
      const Vector3 p = rest->position + Vector3(SampleTrack(track, t, 0), SampleTrack(track, t, 1), 0);
      target->SetLocalPosition(p);
    } else if (track.property == "rotation") {
      target->SetLocalRotation(rest->rotation + SampleTrack(track, t, 0));
    } else if (track.property == "scale") {
      // Multiplying keeps a mirrored object mirrored: a rest x of -1 with a sampled 1.2 gives
      // -1.2.
      target->SetLocalScale({rest->scale.x * SampleTrack(track, t, 0),
                             rest->scale.y * SampleTrack(track, t, 1), rest->scale.z});
    } else if (track.property == "active") {
      const bool on = SampleTrack(track, t, 0) >= 0.5f;
      if (target->gameObject()->activeSelf() != on) target->gameObject()->SetActive(on);
    } else if (track.property == "sprite") {
      // Rounds to the nearest index, as keys hold floats. An index outside the list leaves the
      // picture as it is.
      const int index = static_cast<int>(std::lround(SampleTrack(track, t, 0)));
      if (index >= 0 && index < static_cast<int>(track.sprites.size()))
        SetSpriteOf(*target->gameObject(), track.sprites[static_cast<size_t>(index)]);
    }
  }
}

std::vector<std::string> CharacterAnimation::Validate() const {
  std::vector<std::string> problems;
  for (const AnimationClip& clip : animations) {
    const std::string where = "animation \"" + clip.name + "\"";
    if (clip.name.empty()) problems.push_back("an animation has no name");
    // Written as a negation so that a duration that is not a number is reported too.
    if (!(clip.duration > 0)) problems.push_back(where + ": duration must be above 0");
    for (const AnimationTrack& track : clip.tracks) {
      const std::string at = where + " track \"" + track.target + "\" " + track.property;
      const int values = ValuesOf(track.property);
      if (values < 0) {
        problems.push_back(at + ": unknown property");
        continue;
      }
      if (!track.target.empty() && !transform()->Find(track.target))
        problems.push_back(at + ": no object at \"" + track.target + "\"");
      // Starts below 0 so that a first key at 0 passes. Equal times pass as well, since only a
      // falling time is reported.
      float last = -1;
      for (const std::vector<float>& key : track.keys) {
        // The size is checked before any value is read. The first bad key ends its track's check,
        // so one mistake does not give a line for each key after it.
        if (key.size() != static_cast<size_t>(values) + 1) {
          problems.push_back(at + ": a key needs " + std::to_string(values + 1) + " numbers");
          break;
        }
        if (key[0] < last || key[0] < 0 || key[0] > clip.duration) {
          problems.push_back(at + ": key times must rise within 0..duration");
          break;
        }
        last = key[0];
        // The negative test comes first because converting a negative float to an unsigned index
        // is undefined.
        if (track.property == "sprite" &&
            (key[1] < 0 || static_cast<size_t>(key[1]) >= track.sprites.size())) {
          problems.push_back(at + ": sprite index out of range");
          break;
        }
      }
    }
  }
  return problems;
}

}  // namespace engine
