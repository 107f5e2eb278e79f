#pragma once
// MultiMoveLevelController: a move level with several items, each to be
// dragged onto the target whose id equals its ItemId. An item is placed the
// moment it comes over its own target (the drag ends there), then laid out
// by the ItemWin lists or hidden; the level is solved when as many items are
// placed as ItemWinPos has entries. Keeps the move level's hint, game over
// and slide home. The level's reactions answer a wrong item (dropped, or
// over a target) and a right item let go on a target not its own.
#include <vector>

#include "engine/core/Types.h"
#include "game/kinds/move/MoveLevelController.h"

class LevelMoveItemController;

class MultiMoveLevelController : public MoveLevelController {
 public:
  void OnLevelStart() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  int placedCount() const { return numItemRight; }
  int itemsToPlace() const { return static_cast<int>(ItemWinPos.size()); }
  // Tools and the level checker read the lists through these.
  const std::vector<engine::Vector2>& itemWinPos() const { return ItemWinPos; }
  const std::vector<engine::Vector2>& itemWinRos() const { return ItemWinRos; }
  const std::vector<engine::Vector3>& itemWinScale() const { return ItemWinScale; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Lays a placed item out by its ItemId: hidden for a (0, 0) entry, else
  // moved, turned and scaled. An ItemId outside the lists leaves it as it is.
  void PlaceByLists(LevelMoveItemController& item);

  std::vector<engine::Vector2> ItemWinPos;    // by ItemId, canvas units; (0, 0) hides the item
  std::vector<engine::Vector2> ItemWinRos;    // by ItemId, x and y Euler angles, degrees
  std::vector<engine::Vector3> ItemWinScale;  // by ItemId, local scale
  bool IsWinOffItem = false;                  // every item is hidden at the end
  int numItemRight = 0;                       // items placed so far
};
