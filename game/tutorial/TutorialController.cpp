#include "game/tutorial/TutorialController.h"

#include <string>
#include <vector>

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/levels/LevelSpace.h"
#include "game/tools/PlayerController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<TutorialController>("TutorialController");

// The level that teaches the hint button: its hand keeps bobbing under a finger.
constexpr int kHintTeachingLevel = 3;
// The hint hand bobs between these heights above the hint button, world units.
constexpr float kHintLow = 0.5f;
constexpr float kHintHigh = 0.75f;
constexpr float kHintBobSeconds = 1.f;
constexpr float kHintAngle = 135.f;

int CurrentLevelNumber() { return GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 0; }

std::string Describe(const BaseLevelController* level) {
  return "level " + std::to_string(CurrentLevelNumber()) + " (" + LevelTypeName(level->levelType) + ")";
}

}  // namespace

void TutorialController::Fields(engine::FieldVisitor& v) { v.Field("hand", hand); }

void TutorialController::OnDisable() { KillAnimation(); }

void TutorialController::KillAnimation() {
  if (tutorialTween.IsActive()) tutorialTween.Kill(false);
  tutorialTween = engine::Tween();
  // A trail left on the erase line would keep rubbing the picture away.
  if (engine::LineRenderer* trail = eraseTrail.Get()) trail->Clear();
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

void TutorialController::PlayForKind(BaseLevelController* level) {
  switch (level->levelType) {
    case LevelType::Erase:
      PlayEraseTutorial(level);
      break;
    case LevelType::Draw:
      PlayDrawTutorial(level);
      break;
    case LevelType::Scan:
      PlayScanTutorial(level);
      break;
    case LevelType::Move:
      PlayMoveTutorial(level);
      break;
  }
}

// The hand fades in on the first pass point, traces all of them in order
// while the erase line follows it (so the picture is rubbed away behind the
// hand, as the eraser would), fades out and wipes its trail.
void TutorialController::PlayEraseTutorial(BaseLevelController* level) {
  if (!level) return;
  if (level->levelType != LevelType::Erase) {
    engine::Log::Error("TutorialController: the erase tutorial was asked for " + Describe(level) +
                       "; showing that level's own tutorial");
    PlayForKind(level);
    return;
  }
  isTutorialOn = true;
  auto* erase = dynamic_cast<EraseLevelController*>(level);
  std::vector<engine::Vector3> path;
  if (erase)
    for (const auto& point : erase->Point)
      if (engine::CircleCollider2D* c = point.Get()) path.push_back(c->transform()->position());
  if (path.empty()) {
    engine::Log::Info("TutorialController: " + Describe(level) + " has no pass points to trace");
    return;
  }
  engine::LineRenderer* line = PlayerController::Ins ? PlayerController::Ins->EraseLine.Get() : nullptr;
  if (!line) engine::Log::Error("TutorialController: no erase line; the hand traces without a trail");
  eraseTrail.Reset(line);

  engine::Image* picture = hand.Get();
  SetHandLook(0);
  engine::Sequence sequence = engine::Tweens::MakeSequence();
  const engine::Handle<engine::Transform> self(transform());
  const engine::Handle<engine::LineRenderer> trail(line);
  if (picture)
    sequence.Append(
        engine::FadeTo(picture, 1, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([self, trail] {
          if (self && trail) trail->SetPositions({self->position(), self->position()});
        }));
  transform()->SetLocalRotation(0);
  transform()->SetPosition(path.front());
  const std::vector<engine::Vector3> ahead(path.begin() + 1, path.end());
  sequence.Append(engine::Tweens::Path(transform(), ahead.empty() ? path : ahead, kEraseSeconds)
                      .SetEase(engine::Ease::Linear)
                      .OnUpdate([self, trail] {
                        if (self && trail) trail->AddPoint(self->position());
                      }));
  if (picture)
    sequence.Append(
        engine::FadeTo(picture, 0, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([trail] {
          if (trail) trail->Clear();
        }));
  sequence.SetLoops(-1, engine::LoopType::Restart);
  tutorialTween = sequence;
}

// The hand moves under the level's hint and follows its line for ever,
// drawn above the level so the hint's own pictures cannot cover it.
void TutorialController::PlayDrawTutorial(BaseLevelController* level) {
  if (!level) return;
  if (level->levelType != LevelType::Draw) {
    engine::Log::Error("TutorialController: the draw tutorial was asked for " + Describe(level) +
                       "; showing that level's own tutorial");
    PlayForKind(level);
    return;
  }
  isTutorialOn = true;
  auto* draw = dynamic_cast<DrawLevelController*>(level);
  engine::GameObject* hint = draw ? draw->Hint.Get() : nullptr;
  engine::Transform* lineObject =
      hint && hint->transform()->childCount() > 0 ? hint->transform()->GetChild(0) : nullptr;
  engine::LineRenderer* line =
      lineObject ? lineObject->gameObject()->GetComponent<engine::LineRenderer>() : nullptr;
  if (!line || line->positionCount() == 0) {
    engine::Log::Info("TutorialController: " + Describe(level) + " has no hint line to follow");
    return;
  }
  // The parent outside the level is the one to return to: a restart after a
  // touch finds the hand under the hint already.
  if (!preParent) preParent.Reset(transform()->parent());
  SetHandLook(1);
  transform()->SetParent(hint->transform(), true);
  const std::vector<engine::Vector3>& points = line->positions();
  transform()->SetLocalRotation(0);
  transform()->SetLocalPosition(points.front());
  const std::vector<engine::Vector3> ahead(points.begin() + 1, points.end());
  tutorialTween = engine::Tweens::Path(transform(), ahead.empty() ? points : ahead, kDrawSeconds, true)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialController::PlayTravelTutorial(engine::Vector3 from, engine::Vector3 to) {
  engine::Image* picture = hand.Get();
  SetHandLook(0);
  transform()->SetPosition(from);
  transform()->SetLocalRotation(0);
  engine::Sequence sequence = engine::Tweens::MakeSequence();
  if (picture) sequence.Append(engine::FadeTo(picture, 1, kFadeSeconds).SetEase(engine::Ease::Linear));
  const float seconds = engine::Vector3::Distance(from, to) / kTravelSpeed;
  sequence.Append(engine::Tweens::Move(transform(), to, seconds).SetEase(engine::Ease::Linear));
  if (picture) sequence.Append(engine::FadeTo(picture, 0, kFadeSeconds).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart);
  tutorialTween = sequence;
}

// The lens hand: from the lens to the first item to find.
void TutorialController::PlayScanTutorial(BaseLevelController* level) {
  if (!level) return;
  if (level->levelType != LevelType::Scan) {
    engine::Log::Error("TutorialController: the scan tutorial was asked for " + Describe(level) +
                       "; showing that level's own tutorial");
    PlayForKind(level);
    return;
  }
  isTutorialOn = true;
  auto* scan = dynamic_cast<ScanLevelController*>(level);
  engine::RectTransform* lens = scan ? scan->ScanTool.Get() : nullptr;
  engine::Transform* item = scan && !scan->FindItem.empty() ? scan->FindItem.front().Get() : nullptr;
  if (!lens || !item) {
    engine::Log::Info("TutorialController: " + Describe(level) +
                      " has no lens and item to show the scan with");
    return;
  }
  // The lens floats above the finger, so the hand goes where the finger must
  // be for the lens to cover the item.
  const engine::Vector3 lift{0, LensTool::kLift * LevelSpace::LiveScale(), 0};
  PlayTravelTutorial(lens->position() - lift, item->position() - lift);
}

// The drag hand: from the first item to the target it belongs on.
void TutorialController::PlayMoveTutorial(BaseLevelController* level) {
  if (!level) return;
  if (level->levelType != LevelType::Move) {
    engine::Log::Error("TutorialController: the move tutorial was asked for " + Describe(level) +
                       "; showing that level's own tutorial");
    PlayForKind(level);
    return;
  }
  isTutorialOn = true;
  auto* move = dynamic_cast<MoveLevelController*>(level);
  engine::RectTransform* item = move && !move->MoveItem.empty() ? move->MoveItem.front().Get() : nullptr;
  engine::GameObject* target = move ? move->WinPoint.Get() : nullptr;
  if (!item || !target) {
    engine::Log::Info("TutorialController: " + Describe(level) +
                      " has no item and target to show the drag with");
    return;
  }
  PlayTravelTutorial(item->position(), target->transform()->position());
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
  if (!tutorialTween.IsActive() || CurrentLevelNumber() == kHintTeachingLevel) return;
  gameObject()->SetActive(false);
  KillAnimation();
}

void TutorialController::ResumeTutorial() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager || manager->IsWin || !isTutorialOn || manager->curLevelIndex == kHintTeachingLevel) return;
  BaseLevelController* level = manager->curLevel.Get();
  if (!level) return;
  KillAnimation();  // a touch can end without a pause before it (a move level's slide home)
  gameObject()->SetActive(true);
  PlayForKind(level);
  if (engine::Accessibility::reducedMotion) HoldStill();
}

void TutorialController::HoldStill() {
  KillAnimation();
  SetHandLook(1);
}

void TutorialController::StopTutorial() {
  isTutorialOn = false;
  if (engine::Transform* parent = preParent.Get()) transform()->SetParent(parent, true);
  preParent.Reset();
  KillAnimation();
}
