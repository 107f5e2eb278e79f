#pragma once
// A draggable item of the move levels, on a rect object with a collider on
// layer "MoveItem". The drag tool picks it up (OnSelectItem) and moves it;
// the level decides whether it is placed, and otherwise sends it home:
// MoveBackToFirstPos slides it back to where it stood when the level began,
// at 1000 canvas units a second. While it slides it cannot be picked up.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class BaseLevelController;

class LevelMoveItemController : public engine::Component {
 public:
  // Canvas units per second of the slide home.
  static constexpr float kMoveBackSpeed = 1000.f;
  // A drop nearer than this to the pick-up, canvas units, is no attempt.
  static constexpr float kMinDropDistance = 40.f;

  bool UseChangeSprite = false;             // MoveSprite while dragged, OriginalSprite at rest
  engine::Handle<engine::Image> mainImage;  // the item's picture; needed with UseChangeSprite
  std::string MoveSprite;
  std::string OriginalSprite;
  int ItemId = 0;           // matched against a target's id (multi-move levels)
  bool IsRightItem = true;  // false: a wrong item, which never solves the level
  bool IsMoving = false;    // sliding home; the drag refuses it meanwhile

  // The drag tool has picked the item up.
  void OnSelectItem();
  // Slides the item back to FirstPos; IsMoving until it arrives, then the
  // tutorial hand may come back.
  void MoveBackToFirstPos();

  engine::RectTransform* rectTransform() const;
  engine::Vector2 firstPos() const { return FirstPos; }
  // Whether the item now lies far enough from where this drag picked it up
  // for its drop to be an attempt (a tap or a jiggle puts it back).
  bool MovedSincePickUp() const;
  // The level's reaction to this item dropped where it is now: when one
  // matches and plays, the drag ends and the item goes home. False when the
  // level has none for it.
  bool PlayDropReaction(BaseLevelController& level);
  bool IsSlidingHome() const { return MoveBackTween.IsActive(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void ShowSprite(const std::string& sprite);
  void OnArrivedHome();

  engine::Vector2 FirstPos;     // anchored position at level start, canvas units
  engine::Vector2 PickUpPos;    // anchored position when last picked up (else FirstPos), canvas units
  engine::Tween MoveBackTween;  // the running slide home, if any
};
