#pragma once
// The animated hand that shows how a level's tool is used on the first
// levels: it traces the pass points to erase, follows the hint line to draw,
// carries the lens to a hidden item, drags an item to its target, or bobs
// above the hint button. Sits on the hand's object in the gameplay screen,
// which starts the animation that fits the level and stops it on a win or a
// loss; the touch tools pause it while a finger is down and resume it after.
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

  void PlayEraseTutorial(BaseLevelController* level);
  void PlayDrawTutorial(BaseLevelController* level);
  void PlayScanTutorial(BaseLevelController* level);
  void PlayMoveTutorial(BaseLevelController* level);
  void PlayHintTutorial(engine::Transform* hintButton);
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
  // The lens and drag hands: fade in at `from`, travel to `to`, fade out.
  void PlayTravelTutorial(engine::Vector3 from, engine::Vector3 to);
  // The animation of the level's own kind, for a level given to the wrong one.
  void PlayForKind(BaseLevelController* level);
  void SetHandLook(float alpha);
  void KillAnimation();

  engine::Tween tutorialTween;
  engine::Handle<engine::Transform> preParent;
  // The erase line while the erase animation draws its trail on it.
  engine::Handle<engine::LineRenderer> eraseTrail;
  bool isTutorialOn = false;
};
