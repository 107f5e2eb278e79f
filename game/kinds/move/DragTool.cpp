#include "game/kinds/move/DragTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"
#include "game/kinds/move/MoveVerdict.h"
#include "game/tools/PlayerController.h"

bool DragTool::Arm(PlayerController& tools, BaseLevelController&) {
  // Nothing follows the finger until an item is picked up.
  tools.SetTool(nullptr);
  itemMask_ = engine::LayerMask::GetMask({"MoveItem"});
  return true;
}

void DragTool::Report(PlayerController& tools, LevelMoveItemController& item, engine::Vector2 at,
                      Moment moment) {
  const engine::Collider2D* target = tools.PointTest(at);
  const bool released = moment == Moment::Release;
  if (target) {
    const auto* point = target->gameObject()->GetComponent<LevelMovePointController>();
    tools.SendCheckWin(MoveVerdict{.onTarget = true, .item = &item, .released = released, .target = point});
    tools.SendFillBar(MoveVerdict{.onTarget = true, .item = &item}, true);
  } else if (moment == Moment::Move) {
    tools.SendCheckWin(MoveVerdict{.item = &item});
    tools.SendFillBar(MoveVerdict{.item = &item}, true);
  } else if (released) {
    tools.SendCheckWin(MoveVerdict{.item = &item, .released = true});
  }
}

bool DragTool::Landing(PlayerController& tools, engine::Vector2 world) {
  item_.Reset();
  const engine::Collider2D* hit = tools.PointTest(world, itemMask_);
  LevelMoveItemController* item = hit ? hit->gameObject()->GetComponent<LevelMoveItemController>() : nullptr;
  engine::RectTransform* rect = item ? item->rectTransform() : nullptr;
  if (hit && !rect)
    engine::Log::Error("DragTool: " + hit->gameObject()->Path() +
                       " is on the MoveItem layer but is no draggable rect item; nothing picked up");
  if (!rect || tools.IsWin) {
    tools.IsTouched = false;
    tools.ResumeTutorial.Raise();
    return false;
  }
  tools.SetTool(rect);
  if (item->IsMoving) {
    // Still sliding home: no drag, though the item jumps under the finger
    // for this frame and then slides on.
    tools.IsTouched = false;
    return true;
  }
  item_.Reset(item);
  const engine::Vector2 itemAt = rect->position().xy();
  moveItemDistance = world - itemAt;
  Report(tools, *item, itemAt, Moment::Landing);
  item->OnSelectItem();
  // A verdict at the pick-up may have solved the level, hidden the item or
  // ended the drag; the item must then stay as the level left it.
  if (!tools.IsPlaying || !tools.IsTouched || !rect->gameObject()->activeSelf()) return false;
  return true;
}

void DragTool::Move(PlayerController& tools, engine::Vector2 world) {
  engine::Transform* picture = tools.toolTransform();
  LevelMoveItemController* item =
      picture ? picture->gameObject()->GetComponent<LevelMoveItemController>() : nullptr;
  if (!item) {
    engine::Log::Error("DragTool: the dragged item is gone; the drag ends");
    tools.IsTouched = false;
    return;
  }
  const engine::Vector2 at = world - moveItemDistance;
  picture->SetPosition({at.x, at.y, picture->position().z});
  Report(tools, *item, at, Moment::Move);
}

void DragTool::Lift(PlayerController& tools, engine::Vector2 world) {
  moveItemDistance = {};
  LevelMoveItemController* item = item_.Get();
  item_.Reset();
  if (!item) return;
  // At the release the finger decides, not the item's offset position.
  Report(tools, *item, world, Moment::Release);
}

void DragTool::Cancel(PlayerController&) {
  moveItemDistance = {};
  LevelMoveItemController* item = item_.Get();
  item_.Reset();
  // Never dropped, so never judged: the item goes back where it came from.
  if (item && item->gameObject()->activeInHierarchy()) item->MoveBackToFirstPos();
}

LevelMoveItemController* DragTool::draggedItem() const { return item_.Get(); }
