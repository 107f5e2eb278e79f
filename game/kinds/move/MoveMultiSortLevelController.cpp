/*
 * Runs a level whose progress is a single counter, curItem, which selects the expected item, the
 * stage picture, the waiting clip and the place of the hint frame, and also gives the fill bar.
 * Drag reports arrive in CheckWin, which either advances the counter and refreshes what depends on
 * it, or answers a failed drop on release. OnLevelStart resets the counter and shows the items
 * again, so it has to run before each play. When the last item is sorted, OnLevelEnd runs before
 * the win is reported through afterCheck.
 */
#include "game/kinds/move/MoveMultiSortLevelController.h"

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/levels/LevelAnimations.h"
#include "game/tools/PlayerController.h"

namespace {

const bool kRegistered =
    engine::RegisterComponent<MoveMultiSortLevelController>("MoveMultiSortLevelController");

void SetShown(const engine::Handle<engine::RectTransform>& rect, bool shown) {
  if (engine::RectTransform* r = rect.Get()) r->gameObject()->SetActive(shown);
}

}  // namespace

void MoveMultiSortLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("Anim", Anim);
  v.Field("Item", Item);
  v.Field("ItemSprites", ItemSprites);
  v.Required("Hint", Hint);
  v.Field("MoveItem", MoveItem);
}

// Stage 0 has no number: stages 0, 1 and 2 give "quest", "quest1" and "quest2".
std::string MoveMultiSortLevelController::StageAnimation(int stage) {
  return stage == 0 ? std::string(LevelAnimations::kQuest) : LevelAnimations::kQuest + std::to_string(stage);
}

void MoveMultiSortLevelController::ShowStage(int stage) {
  engine::Image* picture = Item.Get();
  if (!picture) return;
  // A short ItemSprites list costs only the picture: the error is logged, the previous one stays
  // and the sorting goes on.
  if (stage < 0 || static_cast<size_t>(stage) >= ItemSprites.size()) {
    engine::Log::Error("MoveMultiSortLevelController on " + gameObject()->Path() + ": no stage picture " +
                       std::to_string(stage) + " in ItemSprites (" + std::to_string(ItemSprites.size()) +
                       " entries); the picture stays");
    return;
  }
  picture->sprite = ItemSprites[stage];
}

void MoveMultiSortLevelController::FrameExpectedItem() {
  engine::RectTransform* frame = Hint.Get();
  // Once everything is sorted, curItem equals the list size and no item is expected.
  const engine::RectTransform* expected =
      static_cast<size_t>(curItem) < MoveItem.size() ? MoveItem[curItem].Get() : nullptr;
  if (!frame || !expected) {
    engine::Log::Error("MoveMultiSortLevelController on " + gameObject()->Path() +
                       (frame ? ": no expected item to frame" : ": Hint is not set") + "; the hint stays");
    return;
  }
  frame->SetPosition(expected->position());
  // An item of 100 by 80 gets a frame of 130 by 110.
  frame->sizeDelta = expected->sizeDelta + engine::Vector2(kHintMargin, kHintMargin);
}

void MoveMultiSortLevelController::OnLevelStart() {
  for (const auto& item : MoveItem) SetShown(item, true);
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlayQuest(*anim);
  ShowStage(0);
  curItem = 0;
  SetShown(Hint, false);
  IsHintOn = false;
}

// The flag stays set until the next start, so CheckWin moves the frame on after each sorted item.
void MoveMultiSortLevelController::OnUseHint() {
  IsHintOn = true;
  SetShown(Hint, true);
  FrameExpectedItem();
}

void MoveMultiSortLevelController::OnLevelEnd() {
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlaySolveThenEnd(*anim);
  SetShown(Hint, false);
  // Hides every item, including ones not yet sorted, so ending early leaves none on screen.
  for (const auto& item : MoveItem) SetShown(item, false);
}

void MoveMultiSortLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const MoveVerdict* drag = verdict.As<MoveVerdict>(*this);
  if (!drag) return;
  LevelMoveItemController* item = drag->item.Get();
  if (!item) {
    engine::Log::Error("MoveMultiSortLevelController on " + gameObject()->Path() +
                       ": a drag report that has no live item; ignored");
    return;
  }
  const bool isExpected = static_cast<size_t>(curItem) < MoveItem.size() && MoveItem[curItem] &&
                          MoveItem[curItem]->gameObject() == item->gameObject();
  // The release is not required: the expected item is taken while still being dragged, as soon as
  // it is over a target.
  if (drag->onTarget && item->IsRightItem && isExpected) {
    item->gameObject()->SetActive(false);
    // The counter must go up first, because the picture, clip and frame below all belong to the
    // new stage.
    ++curItem;
    ShowStage(curItem);
    if (static_cast<size_t>(curItem) == MoveItem.size()) {
      OnLevelEnd();
      if (afterCheck) afterCheck(true);
      return;
    }
    if (engine::CharacterAnimation* anim = Anim.Get()) anim->SetAnimation(0, StageAnimation(curItem), true);
    // The sorted item is gone, so the rest of this touch drags nothing.
    if (PlayerController::Ins) PlayerController::Ins->IsTouched = false;
    if (IsHintOn) FrameExpectedItem();
    return;
  }
  if (drag->released) {
    // Let go on the target out of order: the level's own reaction to that
    // item, which counts the failed attempt itself. A tap that puts the item
    // back where it was is no attempt.
    if (drag->onTarget && ReactTo(*item)) return;
    // Read before the item is sent home, so that the answer describes the drop and not the return.
    const bool failed = item->MovedSincePickUp();
    item->MoveBackToFirstPos();
    if (failed && afterCheck) afterCheck(false);
  }
}

bool MoveMultiSortLevelController::ReactTo(LevelMoveItemController& item) {
  return item.PlayDropReaction(*this);
}

float MoveMultiSortLevelController::GetNumFillBar(const Verdict&) {
  // Avoids dividing by zero on an empty list. Otherwise one item sorted out of four gives 0.25.
  if (MoveItem.empty()) return 0.f;
  return static_cast<float>(curItem) / static_cast<float>(MoveItem.size());
}
