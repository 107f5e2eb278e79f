#pragma once
// The animated hand that shows how a level's tool is used on the first
// levels. The gameplay screen starts the animation that fits the level and
// stops it on a win or a loss; the touch tools pause it while a finger is
// down. A start marks the tutorial on; the hand stays where it is, except
// beside the hint button on the level that teaches it.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}
class BaseLevelController;

class TutorialController : public engine::Component {
 public:
  virtual void PlayEraseTutorial(BaseLevelController* level);
  virtual void PlayDrawTutorial(BaseLevelController* level);
  virtual void PlayScanTutorial(BaseLevelController* level);
  virtual void PlayMoveTutorial(BaseLevelController* level);
  virtual void PlayHintTutorial(engine::Transform* hintButton);
  virtual void PauseTutorial();
  virtual void ResumeTutorial();
  virtual void StopTutorial();

  bool IsTutorialOn() const { return isTutorialOn; }

 protected:
  bool isTutorialOn = false;
};
