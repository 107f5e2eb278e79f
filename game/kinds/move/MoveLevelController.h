#pragma once
// MoveLevelController: the root of a move level screen. The player drags an
// item (LevelMoveItemController) onto a target (LevelMovePointController on
// a "PassBox"/"PassPoint" collider), or off every target when IsReverse is
// set. The drag tool asks for a verdict at the pick-up, on every move and at
// the release; a right item solves the level the moment it qualifies, a
// wrong one shows the game-over picture (when there is one), and a released
// item that did not solve slides home unless the level is free-moving.
// A game over and a wrong drop are failed attempts (afterCheck(false)); a
// reaction answers its attempt itself.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/move/MoveVerdict.h"

namespace engine {
class CharacterAnimation;
}
class LevelMoveItemController;

class MoveLevelController : public BaseLevelController {
 public:
  bool IsItemRemain = false;  // the winning item stays visible at the end (else it is hidden)
  bool IsReverse = false;     // the item must end over no target
  bool IsFreeMove = false;    // a released item stays where it was dropped
  engine::Handle<engine::CharacterAnimation> Anim;              // may be unset
  engine::Handle<engine::GameObject> WinPoint;                  // where the move tutorial's hand goes
  engine::Handle<engine::GameObject> Hint;                      // may be unset
  engine::Handle<engine::GameObject> Win;                       // may be unset
  engine::Handle<engine::GameObject> Base;                      // may be unset; required with GameOver
  engine::Vector2 WinPos;                                       // canvas units; (0, 0): not given
  engine::Vector3 WinRot;                                       // Euler angles of the winning item, degrees
  std::vector<engine::Handle<engine::RectTransform>> MoveItem;  // the first one leads hint and tutorial
  engine::Handle<engine::GameObject> GameOver;                  // shown for a wrong item; may be unset
  float gameoverShowTime = 1.5f;                                // seconds

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  // Lose raised, input off, the wrong item hidden and the game-over picture
  // shown; TurnOffGameOver follows after gameoverShowTime.
  void ShowGameOver();
  // The wrong item comes back and slides home; input on again.
  void TurnOffGameOver();

  engine::RectTransform* winItem() const { return WinItem.Get(); }
  bool IsShowingGameOver() const { return showingGameOver; }
  std::vector<const engine::GameObject*> GameOverScene() const override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The item qualifies: over a target, or over none on a reversed level.
  bool PlacementHolds(bool overTarget) const { return overTarget != IsReverse; }
  // Whether a drop that solved nothing is a failed attempt: the item left
  // where it was picked up, and on a free-moving level, where items may be
  // laid anywhere, it lies where a right item would have solved.
  bool IsFailedDrop(const LevelMoveItemController& item, bool overTarget) const;
  // The dragged item of a drag report; an error line when it is missing.
  LevelMoveItemController* ReportedItem(const MoveVerdict& drag) const;
  // Euler angles on a flat picture: z turns it, a tilt about x or y squashes
  // it by the cosine (180 degrees mirrors it). `scale` is the untilted scale.
  static void SetPose(engine::Transform& t, engine::Vector3 euler, engine::Vector3 scale);
  void SetShownItem(const engine::Handle<engine::RectTransform>& item, bool shown) const;
  void ShowItemsAtStart();
  void SwitchPicturesAtEnd();
  // Plays the level's reaction to this item where it is now, if one
  // matches: the drag ends and the item goes home. False when none matches.
  bool ReactTo(LevelMoveItemController& item);
  // Game over acts on this item: it is hidden, then sent home.
  void ShowGameOverFor(LevelMoveItemController& item);
  // A wrong attempt no reaction answered: the game over, where the level
  // has one and the item is where it comes; else, on the release, the item
  // goes home (it stays on a free-moving level) and a real drop fails.
  void AnswerWrongDrop(LevelMoveItemController& item, bool released, bool gameOverHere, bool overTarget,
                       const AfterCheck& afterCheck);

  engine::Handle<engine::RectTransform> WinItem;  // set by the check whose placement held last

 private:
  engine::Handle<engine::RectTransform> CheatWinItem;  // placed or hidden after a CheatWin
  engine::Vector2 CheatWinPos;                         // canvas units
  engine::Handle<engine::RectTransform> gameOverItem;
  bool showingGameOver = false;
};
