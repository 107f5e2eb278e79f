/*
 * Animates the tutorial hand: a level's kind picks a move, the move places the hand and builds an
 * endlessly looping tween, and tutorialTween holds it until KillAnimation ends it. A touch
 * switches the hand's object off and kills the tween; the end of the touch builds the lesson again
 * from its start. isTutorialOn decides whether that rebuild may happen, so after StopTutorial
 * further touches do not bring the hand back. The Play moves do not kill the tween they replace,
 * so a running one has to be killed before another starts.
 */
#include "game/tutorial/TutorialController.h"

#include <string>
#include <vector>

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"

namespace {

const bool kRegistered = engine::RegisterComponent<TutorialController>("TutorialController");

// The hint hand bobs between these heights above the hint button, world units.
constexpr float kHintLow = 0.5f;
constexpr float kHintHigh = 0.75f;
// One way only: 1 second up and 1 second down make a full bob of 2 seconds.
constexpr float kHintBobSeconds = 1.f;
constexpr float kHintAngle = 135.f;

int CurrentLevelNumber() { return GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 0; }

// The hint button's lesson keeps bobbing under a finger.
bool OnHintLesson() {
  const BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  return level && level->hintLesson;
}

// Reads `level` unchecked, so the caller must rule out null first, as PlayForLevel does.
std::string Describe(const BaseLevelController* level) {
  return "level " + std::to_string(CurrentLevelNumber()) + " (" + level->TypeName() + ")";
}

}  // namespace

void TutorialController::Fields(engine::FieldVisitor& v) { v.Field("hand", hand); }

void TutorialController::OnDisable() { KillAnimation(); }

// May run twice in a row: the second call finds no active tween and an empty trail handle, and
// changes nothing.
void TutorialController::KillAnimation() {
  if (tutorialTween.IsActive()) tutorialTween.Kill(false);
  tutorialTween = engine::Tween();
  // A trail left on the erase line would keep rubbing the picture away.
  if (engine::LineRenderer* trail = eraseTrail.Get()) trail->Clear();
  // The player's eraser strokes use the erase line too; a handle kept here would let a later kill
  // wipe such a stroke.
  eraseTrail.Reset();
}

void TutorialController::SetHandLook(float alpha) {
  if (engine::Image* picture = hand.Get()) {
    picture->color = engine::Color(1, 1, 1, alpha);
    // Level art sorts above the gameplay screen's own canvas, so the hand
    // always keeps its own order, on every kind of level.
    if (engine::Canvas* canvas = picture->gameObject()->GetComponent<engine::Canvas>())
      canvas->overrideSorting = true;
  } else {
    engine::Log::Error("TutorialController on " + gameObject()->Path() + ": no hand picture set");
  }
}

void TutorialController::PlayForLevel(BaseLevelController* level) {
  if (!level) return;
  // Set before the kind is looked up, so IsTutorialOn can be true while no hand moves; IsAnimating
  // tells the two apart.
  isTutorialOn = true;
  const LevelKind* kind = LevelKinds::For(*level);
  if (!kind || !kind->tutorialHand) {
    engine::Log::Info("TutorialController: " + Describe(level) + " has no tutorial hand to show");
    return;
  }
  kind->tutorialHand(*this, *level);
}

// One loop lasts 0.4 + 3 + 0.4 = 3.8 seconds. The callbacks hold handles and test them on each
// call, which covers a null `trail` as well as objects that go away while the loop runs.
void TutorialController::PlayTrace(const std::vector<engine::Vector3>& path, engine::LineRenderer* trail) {
  if (path.empty()) return;
  eraseTrail.Reset(trail);
  engine::Image* picture = hand.Get();
  SetHandLook(0);
  engine::Sequence sequence = engine::Tweens::MakeSequence();
  const engine::Handle<engine::Transform> self(transform());
  const engine::Handle<engine::LineRenderer> line(trail);
  if (picture)
    sequence.Append(
        engine::FadeTo(picture, 1, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([self, line] {
          if (self && line) line->SetPositions({self->position(), self->position()});
        }));
  transform()->SetLocalRotation(0);
  transform()->SetPosition(path.front());
  const std::vector<engine::Vector3> ahead(path.begin() + 1, path.end());
  // The hand already stands on the first point, so three points leave two to travel. A single
  // point leaves none, and the whole path is passed instead so that the tween never gets an empty
  // list.
  sequence.Append(engine::Tweens::Path(transform(), ahead.empty() ? path : ahead, kEraseSeconds)
                      .SetEase(engine::Ease::Linear)
                      .OnUpdate([self, line] {
                        if (self && line) line->AddPoint(self->position());
                      }));
  if (picture)
    sequence.Append(engine::FadeTo(picture, 0, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([line] {
      if (line) line->Clear();
    }));
  sequence.SetLoops(-1, engine::LoopType::Restart);
  tutorialTween = sequence;
}

void TutorialController::PlayAlongLine(engine::Transform& under, const std::vector<engine::Vector3>& points) {
  if (points.empty()) return;
  // The parent outside the level is the one to return to: a restart after a
  // touch finds the hand under the level already.
  if (!preParent) preParent.Reset(transform()->parent());
  SetHandLook(1);
  // The points are local to `under`, so the hand has to change parent before its local position is
  // set.
  transform()->SetParent(&under, true);
  transform()->SetLocalRotation(0);
  transform()->SetLocalPosition(points.front());
  const std::vector<engine::Vector3> ahead(points.begin() + 1, points.end());
  tutorialTween = engine::Tweens::Path(transform(), ahead.empty() ? points : ahead, kDrawSeconds, true)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialController::PlayTravel(engine::Vector3 from, engine::Vector3 to) {
  engine::Image* picture = hand.Get();
  SetHandLook(0);
  transform()->SetPosition(from);
  transform()->SetLocalRotation(0);
  engine::Sequence sequence = engine::Tweens::MakeSequence();
  if (picture) sequence.Append(engine::FadeTo(picture, 1, kFadeSeconds).SetEase(engine::Ease::Linear));
  // Duration follows distance to keep the speed constant: 10 units at 5 units per second take 2
  // seconds, fades not counted.
  const float seconds = engine::Vector3::Distance(from, to) / kTravelSpeed;
  sequence.Append(engine::Tweens::Move(transform(), to, seconds).SetEase(engine::Ease::Linear));
  if (picture) sequence.Append(engine::FadeTo(picture, 0, kFadeSeconds).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart);
  tutorialTween = sequence;
}

// The hand points down at the hint button from just above it and bobs.
void TutorialController::PlayHintTutorial(engine::Transform* hintButton) {
  isTutorialOn = true;
  if (!hintButton) {
    engine::Log::Error("TutorialController: no hint button to point at");
    return;
  }
  transform()->SetLocalRotation(kHintAngle);
  if (engine::Image* picture = hand.Get()) picture->color = engine::Color::White();
  const engine::Vector3 button = hintButton->position();
  // With the button at y = 3 the hand starts at 3.5 and rises to 3.75. The button's position is
  // read once, so the hand does not follow a button that moves later.
  transform()->SetPosition({button.x, button.y + kHintLow, transform()->position().z});
  engine::Sequence sequence = engine::Tweens::MakeSequence();
  sequence.Append(engine::Tweens::MoveY(transform(), button.y + kHintHigh, kHintBobSeconds)
                      .SetEase(engine::Ease::Linear));
  sequence.Append(
      engine::Tweens::MoveY(transform(), button.y + kHintLow, kHintBobSeconds).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart);
  tutorialTween = sequence;
}

void TutorialController::PauseTutorial() {
  // The hint lesson is left running here, and ResumeTutorial skips it as well, so its bob is not
  // restarted by touches.
  if (!tutorialTween.IsActive() || OnHintLesson()) return;
  gameObject()->SetActive(false);
  KillAnimation();
}

void TutorialController::ResumeTutorial() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager || manager->IsWin || !isTutorialOn || OnHintLesson()) return;
  BaseLevelController* level = manager->curLevel.Get();
  if (!level) return;
  KillAnimation();  // a touch can end without a pause before it (a move level's slide home)
  gameObject()->SetActive(true);
  PlayForLevel(level);
  // The lesson runs first because it puts the hand at its starting place; HoldStill then drops the
  // tween.
  if (engine::Accessibility::reducedMotion) HoldStill();
}

void TutorialController::HoldStill() {
  KillAnimation();
  // Full alpha is needed because PlayTrace and PlayTravel start with the hand invisible and rely
  // on the fade just killed to show it.
  SetHandLook(1);
}

// Gives the hand back to the parent it had before PlayAlongLine, then empties preParent so that
// the next level's lesson records the parent afresh. The object itself is not switched off here.
void TutorialController::StopTutorial() {
  isTutorialOn = false;
  if (engine::Transform* parent = preParent.Get()) transform()->SetParent(parent, true);
  preParent.Reset();
  KillAnimation();
}
