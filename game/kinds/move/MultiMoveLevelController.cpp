#include "game/kinds/move/MultiMoveLevelController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/res/FieldVisitor.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"
#include "game/tools/PlayerController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<MultiMoveLevelController>(
    "MultiMoveLevelController", {{"TurnOffGameOver", &MultiMoveLevelController::TurnOffGameOver}});

}  // namespace

void MultiMoveLevelController::Fields(engine::FieldVisitor& v) {
  MoveLevelController::Fields(v);
  v.Field("ItemWinPos", ItemWinPos);  // canvas units
  v.Field("ItemWinRos", ItemWinRos);  // degrees
  v.Field("ItemWinScale", ItemWinScale);
  v.Field("IsWinOffItem", IsWinOffItem);
}

void MultiMoveLevelController::OnLevelStart() {
  numItemRight = 0;
  MoveLevelController::OnLevelStart();
}

void MultiMoveLevelController::PlaceByLists(LevelMoveItemController& item) {
  const int k = item.ItemId;
  const auto fits = [k](size_t n) { return k >= 0 && static_cast<size_t>(k) < n; };
  if (!fits(ItemWinPos.size()) || !fits(ItemWinRos.size()) || !fits(ItemWinScale.size())) {
    engine::Log::Error("MultiMoveLevelController on " + gameObject()->Path() + ": ItemId " +
                       std::to_string(k) + " of " + item.gameObject()->name +
                       " is outside ItemWinPos/ItemWinRos/ItemWinScale (" +
                       std::to_string(ItemWinPos.size()) + "/" + std::to_string(ItemWinRos.size()) + "/" +
                       std::to_string(ItemWinScale.size()) + "); the item stays where it is");
    return;
  }
  engine::RectTransform* rect = item.rectTransform();
  if (!rect) return;
  if (ItemWinPos[k].IsZero()) {
    rect->gameObject()->SetActive(false);
    return;
  }
  rect->anchoredPosition = ItemWinPos[k];
  SetPose(*rect, {ItemWinRos[k].x, ItemWinRos[k].y, 0}, ItemWinScale[k]);
}

void MultiMoveLevelController::OnLevelEnd() {
  SwitchPicturesAtEnd();
  if (IsWinOffItem)
    for (const auto& item : MoveItem) SetShownItem(item, false);
  engine::RectTransform* last = WinItem.Get();
  if (!last) return;  // a CheatWin before any placement
  if (!IsItemRemain) {
    last->gameObject()->SetActive(false);
  } else if (auto* item = last->gameObject()->GetComponent<LevelMoveItemController>()) {
    PlaceByLists(*item);
  }
}

void MultiMoveLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const MoveVerdict* drag = verdict.As<MoveVerdict>(*this);
  if (!drag) return;
  LevelMoveItemController* item = ReportedItem(*drag);
  if (!item) return;
  const bool released = drag->released;
  const bool qualifies = PlacementHolds(drag->onTarget);
  if (qualifies && item->IsRightItem) {
    // None over nothing, on a reversed level, or a target without a marker.
    const LevelMovePointController* target = drag->target.Get();
    if (!target || target->id != item->ItemId) {
      // Not its own target (or none to compare with): on release the level's
      // reaction to it there, else back home, free-moving or not, and a
      // failed attempt unless it was only tapped. Passing over another
      // target on the way is no attempt.
      if (!released || ReactTo(*item)) return;
      const bool failed = item->MovedSincePickUp();
      item->MoveBackToFirstPos();
      if (failed && afterCheck) afterCheck(false);
      return;
    }
    // Placed: the drag ends here and the item can no longer be picked up.
    if (PlayerController::Ins) PlayerController::Ins->IsTouched = false;
    ++numItemRight;
    WinItem = item->rectTransform();
    for (engine::Collider2D* collider : item->gameObject()->GetComponents<engine::Collider2D>())
      collider->SetEnabled(false);
    if (numItemRight == itemsToPlace()) {
      OnLevelEnd();
      if (afterCheck) afterCheck(true);
      return;
    }
    if (IsItemRemain)
      PlaceByLists(*item);
    else
      item->gameObject()->SetActive(false);
    return;
  }
  // A wrong item (or a right one let go off every target): the level's own
  // reaction on the drop, or as soon as it is over a target.
  if ((released || qualifies) && ReactTo(*item)) return;
  AnswerWrongDrop(*item, released, qualifies, drag->onTarget, afterCheck);
}

float MultiMoveLevelController::GetNumFillBar(const Verdict&) {
  if (ItemWinPos.empty()) {
    engine::Log::Error("MultiMoveLevelController on " + gameObject()->Path() +
                       ": ItemWinPos is empty, so no item can be placed; the bar stays at 0%");
    return 0.f;
  }
  return static_cast<float>(numItemRight) / static_cast<float>(ItemWinPos.size());
}
