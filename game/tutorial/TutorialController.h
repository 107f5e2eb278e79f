#pragma once
// The animated hand that shows how a level's tool is used on the levels
// marked "tutorial", or bobs above the hint button on the "hintLesson" one.
// Each kind says what its hand does (LevelKind::tutorialHand) with the moves
// offered here: trace points leaving a trail, follow a line, travel from one
// point to another. Sits on the hand's object in the gameplay screen, which
// starts it and stops it on a win or a loss; the touch tools pause it while
// a finger is down and resume it after.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class LineRenderer;
}  // namespace engine
class BaseLevelController;

class TutorialController : public engine::Component {
 public:
  // Seconds of the fades, of the erase trace and of one pass along the draw line.
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr float kEraseSeconds = 3.f;
  static constexpr float kDrawSeconds = 2.f;
  // World units per second of the lens and drag hands.
  static constexpr float kTravelSpeed = 5.f;

  // The hand picture; its object carries a Canvas whose sort override the
  // draw animation switches on (the hand then draws above the level's hint).
  engine::Handle<engine::Image> hand;

  // The lesson of the level's own kind; a kind without one shows nothing.
  void PlayForLevel(BaseLevelController* level);
  void PlayHintTutorial(engine::Transform* hintButton);

  // The moves a kind's lesson is made of, each looping until stopped.
  // Fades in on the first point, traces the rest in order while `trail`
  // (may be null) follows the hand, fades out and wipes the trail.
  void PlayTrace(const std::vector<engine::Vector3>& path, engine::LineRenderer* trail);
  // Moves under `under` and follows the line's points (local to `under`) for
  // ever, drawn above the level so the level's pictures cannot cover it.
  void PlayAlongLine(engine::Transform& under, const std::vector<engine::Vector3>& points);
  // Fades in at `from`, travels to `to`, fades out.
  void PlayTravel(engine::Vector3 from, engine::Vector3 to);
  // A finger is down: hide the hand (not on the hint button's level).
  void PauseTutorial();
  // The touch is over: start the current level's animation again from its
  // beginning, unless the level is won or the tutorial was stopped.
  void ResumeTutorial();
  void StopTutorial();
  // Reduced motion: the hand stays where its lesson starts, fully shown.
  void HoldStill();

  bool IsTutorialOn() const { return isTutorialOn; }
  bool IsAnimating() const { return tutorialTween.IsActive(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

 private:
  void SetHandLook(float alpha);
  void KillAnimation();

  engine::Tween tutorialTween;
  engine::Handle<engine::Transform> preParent;
  // The erase line while the erase animation draws its trail on it.
  engine::Handle<engine::LineRenderer> eraseTrail;
  bool isTutorialOn = false;
};
