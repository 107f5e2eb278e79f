#pragma once
// A target of the move levels: sits on a collider on layer "PassBox" or
// "PassPoint". Drag reports carry it when the item lies over its collider;
// the multi-move level places an item only on the target whose id equals
// the item's ItemId.
#include "engine/core/Component.h"

class LevelMovePointController : public engine::Component {
 public:
  int id = 0;  // matched against LevelMoveItemController::ItemId

  void Fields(engine::FieldVisitor& v) override;
};
