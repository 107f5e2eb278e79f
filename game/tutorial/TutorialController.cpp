#include "game/tutorial/TutorialController.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace {
const bool kRegistered = engine::RegisterComponent<TutorialController>("TutorialController");
}

void TutorialController::PlayEraseTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayDrawTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayScanTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayMoveTutorial(BaseLevelController*) { isTutorialOn = true; }
// The hand rests just below and right of the hint button, pointing up at it.
void TutorialController::PlayHintTutorial(engine::Transform* hintButton) {
  isTutorialOn = true;
  if (!hintButton) return;
  constexpr engine::Vector3 kBesideButton{0.55f, -0.45f, 0};  // world units
  transform()->SetPosition(hintButton->position() + kBesideButton);
}
void TutorialController::PauseTutorial() {}
void TutorialController::ResumeTutorial() {}
void TutorialController::StopTutorial() { isTutorialOn = false; }
