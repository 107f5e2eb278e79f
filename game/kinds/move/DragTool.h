#pragma once
// DragTool: the drag of move, multi-move and multi-sort levels. A landing on
// an item ("MoveItem" layer, LevelMoveItemController) picks it up; the item
// follows the finger at the offset taken on the first move, and every move
// and the release ask the level for a verdict, telling whether the item
// (at the release: the finger) is over a target ("PassBox"/"PassPoint").
// The level decides what happens to the item; a canceled touch sends it home.
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/tools/TouchTool.h"

class LevelMoveItemController;

class DragTool : public TouchTool {
 public:
  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;
  // The item raises ResumeTutorial itself once it has slid home.
  bool ResumesTutorialOnLift() const override { return false; }

  LevelMoveItemController* draggedItem() const;

 private:
  // Tests for a target at `at` and sends the check (and the bar) of this
  // moment. A landing over no target sends nothing.
  enum class Moment { Landing, Move, Release };
  void Report(PlayerController& tools, LevelMoveItemController& item, engine::Vector2 at, Moment moment);

  engine::Handle<LevelMoveItemController> item_;  // the item picked by this touch
  engine::Vector2 moveItemDistance;               // finger minus item, world units
  int itemMask_ = 0;                              // "MoveItem": the draggable items
};
