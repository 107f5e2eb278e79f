#pragma once
// CharacterAnimation: a level's animated character. It holds named clips
// ("quest", "solve", "end") of keyframed child transforms and sprite swaps,
// stored with the level, and plays one of them at a time on track 0, looped
// or once. It advances in the frame's animation phase; a clip that reaches
// its end reports completion to the callback given when it was started.
//
// A clip's tracks each drive one property of one object below the
// component's own (a path like "Bee" or "Bee/Wing", "" for the object
// itself). Keys are [time, values...]:
//   "position" [t, dx, dy]  offset from the rest position, local units
//   "rotation" [t, deg]     added to the rest rotation
//   "scale"    [t, sx, sy]  multiplies the rest scale
//   "active"   [t, 0 or 1]  shows or hides the object from t on
//   "sprite"   [t, i]       shows sprites[i] on the object's Image or SpriteRenderer
// Values between keys follow the track's ease (default InOutSine); before
// the first key the first value holds, after the last the last one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/tween/Ease.h"

namespace engine {

class FieldVisitor;

struct AnimationTrack {
  std::string target;                    // object path below the animation's object; "" is the object itself
  std::string property;                  // "position", "rotation", "scale", "active" or "sprite"
  std::vector<std::vector<float>> keys;  // [time, values...], times rising
  std::vector<std::string> sprites;      // sprite names the "sprite" keys pick by index
  Ease ease = Ease::InOutSine;
  void Fields(FieldVisitor& v);
};

struct AnimationClip {
  std::string name;
  float duration = 1;  // seconds of one pass
  std::vector<AnimationTrack> tracks;
  void Fields(FieldVisitor& v);
};

class CharacterAnimation : public Component {
 public:
  using CompleteHandler = std::function<void(const std::string& animation)>;

  std::vector<AnimationClip> animations;
  std::string startAnimation;  // played looped on start when set (a level usually starts it itself)
  float timeScale = 1;

  // Plays `name` from its start on `track` (only track 0 exists; any other
  // logs an error and nothing changes). What the clip playing before posed
  // is first put back to rest, so clips never leave traces of each other;
  // anything that clip did not animate stays as the game set it (a picture
  // hidden on a win stays hidden). onComplete runs each time the clip reaches
  // its end: once for a clip played once, after every pass for a looped one.
  // An unknown name logs one error line and stops the track. Returns false
  // on either error.
  bool SetAnimation(int track, const std::string& name, bool loop, CompleteHandler onComplete = {});
  // Stops the track and puts what its clip posed back to rest.
  void ClearTrack(int track);

  // The clip playing on track 0 ("" when none), whether it loops, where it is.
  const std::string& currentAnimation() const { return current_; }
  bool isLooping() const { return loop_; }
  float trackTime() const { return time_; }
  bool IsComplete() const { return !current_.empty() && !loop_ && completed_; }
  bool HasAnimation(const std::string& name) const { return FindClip(name) != nullptr; }
  const AnimationClip* FindClip(const std::string& name) const;
  AnimationClip* FindClip(const std::string& name);
  // The rest position (local units) of a target some clip animates, which
  // "position" keys are offsets from; false when no clip animates `target`.
  bool RestPositionOf(const std::string& target, Vector3& position);

  // Every clip completion, after the clip's own handler: for tests and tools.
  Event<const std::string&> Complete;

  // Advances by dt seconds (scaled by timeScale) and poses the objects.
  void Advance(float dt);
  // Checks every track: targets that exist, known properties, key sizes and
  // order, sprite indices. One line per problem; empty when all is well.
  std::vector<std::string> Validate() const;

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void AnimationUpdate() override;
  bool WantsAnimationUpdate() const override { return true; }

 private:
  struct Rest {
    Handle<Transform> target;
    Vector3 position;
    float rotation = 0;
    Vector3 scale{1, 1, 1};
    bool active = true;
    std::string sprite;
  };
  Rest* RestOf(Transform* t);
  void CaptureRest();
  // Puts back to rest what the clip on the track (current_) animates.
  void RestorePose();
  void Pose(const AnimationClip& clip, float t);

  std::string current_;
  bool loop_ = false;
  bool completed_ = false;
  float time_ = 0;
  CompleteHandler onComplete_;
  std::vector<Rest> rest_;
  bool restCaptured_ = false;
};

// Interpolated value of a keyed channel at time t (pure; for tests).
// `component` picks which value after the time (0 for the first).
float SampleTrack(const AnimationTrack& track, float t, int component);

}  // namespace engine
