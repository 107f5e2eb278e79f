#pragma once
// MoveMultiSortLevelController: the root of a multi-sort level screen. The
// items of MoveItem must be dragged onto a target one by one, in list order.
// The expected item vanishes the moment it comes over a target and the level
// moves on a stage: the next picture of ItemSprites and the character's
// "quest1", "quest2"... Any other item, or the expected one released away
// from every target, slides home and counts as a failed attempt (a tap that
// leaves it where it was does not); an item let go on the target out of
// order gets the level's reaction to it, if any.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/move/MoveVerdict.h"

namespace engine {
class CharacterAnimation;
class Image;
}  // namespace engine
class LevelMoveItemController;

class MoveMultiSortLevelController : public BaseLevelController {
 public:
  engine::Handle<engine::CharacterAnimation> Anim;  // may be unset
  engine::Handle<engine::Image> Item;               // the stage picture; may be unset
  std::vector<std::string> ItemSprites;             // stage k shows entry k; one more than MoveItem
  engine::Handle<engine::RectTransform> Hint;       // frame laid over the expected item
  std::vector<engine::Handle<engine::RectTransform>> MoveItem;  // in the order they must be sorted

  // The hint frame is this much larger than the item, canvas units, in width and height.
  static constexpr float kHintMargin = 30.f;

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  // The clip of the stage reached: a reaction goes back to it.
  std::string WaitingClip() const override { return StageAnimation(curItem); }

  int sortedCount() const { return curItem; }
  bool hintOn() const { return IsHintOn; }
  // "quest" for stage 0, then "quest1", "quest2"...
  static std::string StageAnimation(int stage);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowStage(int stage);
  // Plays the level's reaction to this item where it is now, if one
  // matches: the drag ends and the item goes home. False when none matches.
  bool ReactTo(LevelMoveItemController& item);
  void FrameExpectedItem();

  int curItem = 0;        // index of the item expected next = items sorted so far
  bool IsHintOn = false;  // the frame follows the expected item
};
