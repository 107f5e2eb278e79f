/*
 * Ties a draggable item's rest position, its picture and its slide home together. Awake and Start
 * record where home is, and OnSelectItem records the pick-up point that MovedSincePickUp later
 * measures from. MoveBackToFirstPos raises IsMoving and starts a tween whose completion leads to
 * OnArrivedHome, which lowers the flag and raises ResumeTutorial. OnDisable is the short cut: it
 * ends a running slide at home without that cue.
 */
#include "game/kinds/move/LevelMoveItemController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelReactions.h"
#include "game/tools/PlayerController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelMoveItemController>("LevelMoveItemController");

}  // namespace

void LevelMoveItemController::Fields(engine::FieldVisitor& v) {
  v.Field("UseChangeSprite", UseChangeSprite);
  v.Field("mainImage", mainImage);
  v.Field("MoveSprite", MoveSprite);
  v.Field("OriginalSprite", OriginalSprite);
  v.Field("ItemId", ItemId);
  v.Field("IsRightItem", IsRightItem);
}

// Null when the object's transform is not a rect, so callers here test the result before they use
// it.
engine::RectTransform* LevelMoveItemController::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

void LevelMoveItemController::Awake() {
  // Home is taken again on Start; this covers a slide asked for before the
  // item's first frame.
  if (const engine::RectTransform* rect = rectTransform()) PickUpPos = FirstPos = rect->anchoredPosition;
}

void LevelMoveItemController::Start() {
  if (UseChangeSprite) ShowSprite(OriginalSprite);
  if (const engine::RectTransform* rect = rectTransform())
    PickUpPos = FirstPos = rect->anchoredPosition;
  else
    engine::Log::Error("LevelMoveItemController on " + gameObject()->Path() +
                       ": the item has no rect transform; it cannot be dragged or sent home");
  IsMoving = false;
}

void LevelMoveItemController::OnDisable() {
  // A hidden item must not stay stuck half-way and refused by the drag: it
  // is put home at once, without the tutorial's cue.
  if (!MoveBackTween.IsActive()) return;
  MoveBackTween.Kill();
  MoveBackTween = {};
  if (engine::RectTransform* rect = rectTransform()) rect->anchoredPosition = FirstPos;
  if (UseChangeSprite) ShowSprite(OriginalSprite);
  // OnArrivedHome is not called on this path because it would raise ResumeTutorial, so its picture
  // and flag steps are done here by hand.
  IsMoving = false;
}

void LevelMoveItemController::ShowSprite(const std::string& sprite) {
  engine::Image* image = mainImage.Get();
  if (!image) {
    engine::Log::Error("LevelMoveItemController on " + gameObject()->Path() +
                       ": UseChangeSprite is set but mainImage is not; the picture stays");
    return;
  }
  image->sprite = sprite;
  // Comes after the sprite is set, so that the size is taken from the new picture and not the old
  // one.
  image->SetNativeSize();
}

void LevelMoveItemController::OnSelectItem() {
  engine::Log::Info("select item");
  if (UseChangeSprite) ShowSprite(MoveSprite);
  MoveBackTween.Kill();
  MoveBackTween = {};
  if (const engine::RectTransform* rect = rectTransform()) PickUpPos = rect->anchoredPosition;
}

bool LevelMoveItemController::MovedSincePickUp() const {
  const engine::RectTransform* rect = rectTransform();
  // Exactly 40 units already counts. From a pick-up at (0, 0), a drop at (30, 30) is about 42.4
  // away and is an attempt; one at (30, 20) is about 36.1 away and is not.
  return rect && engine::Vector2::Distance(rect->anchoredPosition, PickUpPos) >= kMinDropDistance;
}

void LevelMoveItemController::MoveBackToFirstPos() {
  IsMoving = true;
  MoveBackTween.Kill();
  MoveBackTween = {};
  engine::RectTransform* rect = rectTransform();
  if (!rect) {
    engine::Log::Error("LevelMoveItemController on " + gameObject()->Path() +
                       ": the item has no rect transform; it cannot slide home");
    // Finishing at once keeps IsMoving from staying true, which would make the drag refuse the
    // item from then on.
    OnArrivedHome();
    return;
  }
  // The time follows from the distance, so the speed is the same from anywhere: 500 units take 0.5
  // seconds.
  const float distance = engine::Vector2::Distance(rect->anchoredPosition, FirstPos);
  // The callback holds a handle instead of `this`, since the item may be destroyed before the
  // slide ends; Get then gives null and nothing runs.
  const engine::Handle<LevelMoveItemController> self(this);
  MoveBackTween = engine::Tweens::AnchorPos(rect, FirstPos, distance / kMoveBackSpeed)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([self] {
                        if (LevelMoveItemController* item = self.Get()) item->OnArrivedHome();
                      });
}

void LevelMoveItemController::OnArrivedHome() {
  if (UseChangeSprite) ShowSprite(OriginalSprite);
  MoveBackTween = {};
  IsMoving = false;
  // Raised last, so that listeners find the item already at rest with IsMoving false.
  if (PlayerController::Ins) PlayerController::Ins->ResumeTutorial.Raise();
}

bool LevelMoveItemController::PlayDropReaction(BaseLevelController& level) {
  // The drop is matched by the object's name and its world position, not the anchored position
  // used for the slide. A negative index means no match and must be ruled out before the cast to
  // size_t.
  const int reaction = Reactions::MatchDrop(level, gameObject()->name, transform()->position().xy());
  if (reaction < 0 || !PlayReaction(level, static_cast<size_t>(reaction))) return false;
  // The drag ends here; the item goes home while the level reacts.
  if (PlayerController* player = PlayerController::Ins) player->IsTouched = false;
  MoveBackToFirstPos();
  return true;
}
