#include "game/tutorial/TutorialController.h"

#include "engine/core/Registry.h"

namespace {
const bool kRegistered = engine::RegisterComponent<TutorialController>("TutorialController");
}

void TutorialController::PlayEraseTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayDrawTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayScanTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayMoveTutorial(BaseLevelController*) { isTutorialOn = true; }
void TutorialController::PlayHintTutorial(engine::Transform*) { isTutorialOn = true; }
void TutorialController::PauseTutorial() {}
void TutorialController::ResumeTutorial() {}
void TutorialController::StopTutorial() { isTutorialOn = false; }
