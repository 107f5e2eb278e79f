#pragma once
// MoveVerdict: what the drag saw of an item at a pick-up, a move or the
// drop, for the move, multi-move and multi-sort levels' win checks and bars.
#include "engine/core/Object.h"

class LevelMoveItemController;
class LevelMovePointController;

struct MoveVerdict {
  static constexpr const char* kName = "move";

  bool onTarget = false;                                 // over a target ("PassBox"/"PassPoint")
  engine::Handle<LevelMoveItemController> item = {};     // the dragged item; empty once destroyed
  bool released = false;                                 // the drop, judged where the finger lifted
  engine::Handle<LevelMovePointController> target = {};  // the target's marker, when it has one
};
