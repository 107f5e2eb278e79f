/*
 * Judges the drag reports of a move level and switches its pictures to suit. CheckWin ends the
 * level for a right item whose placement holds; otherwise it tries a reaction, then leaves the
 * answer to AnswerWrongDrop. WinItem carries the item from the check to OnLevelEnd, which hides or
 * places it. A game over comes in two halves: ShowGameOverFor stops the input and hides the item,
 * and a timed call to TurnOffGameOver brings them back.
 */
#include "game/kinds/move/MoveLevelController.h"

#include <cmath>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/levels/LevelAnimations.h"
#include "game/tools/PlayerController.h"

namespace {

// ShowGameOverFor passes this same string to Invoke, so the two names must change together;
// otherwise the game over would not be taken down.
const bool kRegistered = engine::RegisterComponent<MoveLevelController>(
    "MoveLevelController", {{"TurnOffGameOver", &MoveLevelController::TurnOffGameOver}});

// A stored (0, 0) reads as not given, so WinPos cannot ask for that exact spot.
bool IsGiven(engine::Vector2 v) { return !v.IsZero(); }

}  // namespace

void MoveLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("IsItemRemain", IsItemRemain);
  v.Field("IsReverse", IsReverse);
  v.Field("IsFreeMove", IsFreeMove);
  v.Field("Anim", Anim);
  v.Field("WinPoint", WinPoint);
  v.Field("Hint", Hint);
  v.Field("Win", Win);
  v.Field("Base", Base);
  v.Field("WinPos", WinPos);  // canvas units
  v.Field("WinRot", WinRot);  // degrees
  v.Field("MoveItem", MoveItem);
  v.Field("GameOver", GameOver);
  v.Field("gameoverShowTime", gameoverShowTime);  // seconds
  v.Field("CheatWinItem", CheatWinItem);
  v.Field("CheatWinPos", CheatWinPos);  // canvas units
}

void MoveLevelController::SetPose(engine::Transform& t, engine::Vector3 euler, engine::Vector3 scale) {
  constexpr float kRadians = 3.14159265358979f / 180.f;
  t.SetLocalRotation(euler.z);
  // A tilt about y narrows the width and one about x the height. With scale (1, 1), y = 60 gives
  // (0.5, 1) and y = 180 gives (-1, 1). The factors multiply the scale passed in, so passing an
  // already squashed scale squashes it again.
  t.SetLocalScale({scale.x * std::cos(euler.y * kRadians), scale.y * std::cos(euler.x * kRadians), scale.z});
}

void MoveLevelController::SetShownItem(const engine::Handle<engine::RectTransform>& item, bool shown) const {
  if (engine::RectTransform* rect = item.Get()) rect->gameObject()->SetActive(shown);
}

LevelMoveItemController* MoveLevelController::ReportedItem(const MoveVerdict& drag) const {
  LevelMoveItemController* item = drag.item.Get();
  if (!item)
    engine::Log::Error(std::string(TypeName()) + " on " + gameObject()->Path() +
                       ": a drag report that has no live item; ignored");
  return item;
}

void MoveLevelController::ShowItemsAtStart() {
  for (size_t i = 0; i < MoveItem.size(); ++i) {
    if (!MoveItem[i])
      engine::Log::Error(std::string(TypeName()) + " on " + gameObject()->Path() + ": MoveItem[" +
                         std::to_string(i) + "] is missing; skipped");
    // Called for a missing entry too: SetShownItem passes over an empty handle, and the remaining
    // items are still shown.
    SetShownItem(MoveItem[i], true);
  }
}

void MoveLevelController::OnLevelStart() {
  ShowItemsAtStart();
  LevelAnimations::SetShown(Hint, false);
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlayQuest(*anim);
  LevelAnimations::SetShown(Win, false);
  LevelAnimations::SetShown(Base, true);
  LevelAnimations::SetShown(GameOver, false);
}

void MoveLevelController::OnUseHint() {
  engine::GameObject* hint = Hint.Get();
  if (!hint) return;
  if (IsFreeMove) {
    // Items can lie anywhere on a free-moving level, so the hint goes to the first one.
    if (const engine::RectTransform* first = MoveItem.empty() ? nullptr : MoveItem[0].Get())
      hint->transform()->SetPosition(first->position());
    else
      engine::Log::Error(std::string(TypeName()) + " on " + gameObject()->Path() +
                         ": free-moving hint without a first MoveItem; the hint stays where it is");
  }
  // Shown only after any move, so it does not flash at its old place. On levels that are not
  // free-moving it appears where the level put it.
  hint->SetActive(true);
}

void MoveLevelController::SwitchPicturesAtEnd() {
  LevelAnimations::SetShown(Hint, false);
  LevelAnimations::SetShown(Base, false);
  LevelAnimations::SetShown(Win, true);
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlaySolveThenEnd(*anim);
}

void MoveLevelController::OnLevelEnd() {
  SwitchPicturesAtEnd();
  // A win declared without a check has no WinItem; CheatWinItem stands in.
  engine::RectTransform* item = WinItem ? WinItem.Get() : CheatWinItem.Get();
  // The pictures are already switched by now, so a level without any item still ends properly.
  if (!item) return;
  if (!IsItemRemain) {
    item->gameObject()->SetActive(false);
  } else if (IsGiven(WinPos)) {
    item->anchoredPosition = WinPos;
    SetPose(*item, WinRot, item->localScale());
  } else if (!WinItem) {
    item->anchoredPosition = CheatWinPos;
    SetPose(*item, WinRot, item->localScale());
  }
  // With WinPos (0, 0) a dragged winner stays where it was dropped.
}

void MoveLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const MoveVerdict* drag = verdict.As<MoveVerdict>(*this);
  if (!drag) return;
  LevelMoveItemController* item = ReportedItem(*drag);
  if (!item) return;
  const bool released = drag->released;
  // Over a target this holds on a normal level (true != false); on a reversed level it holds over
  // no target (false != true).
  if (PlacementHolds(drag->onTarget)) {
    // Recorded before IsRightItem is tested, so a wrong item is kept as well, and ShowGameOver can
    // find it. For a right item it must be set before OnLevelEnd reads it.
    WinItem = item->rectTransform();
    if (item->IsRightItem) {
      OnLevelEnd();
      if (afterCheck) afterCheck(true);
      return;
    }
  }
  // A wrong attempt the level answers with a reaction of its own: on a real
  // drop, or as soon as it is where a game over would come (over a target,
  // off every target on a reversed level). A tap that leaves the item where
  // it lay is no attempt.
  const bool attempt = released ? item->MovedSincePickUp() : PlacementHolds(drag->onTarget);
  // ReactTo plays the reaction and is no mere test, so `attempt` has to come first. When one
  // plays, afterCheck is not called from here.
  if (attempt && ReactTo(*item)) return;
  AnswerWrongDrop(*item, released, PlacementHolds(drag->onTarget), drag->onTarget, afterCheck);
}

void MoveLevelController::AnswerWrongDrop(LevelMoveItemController& item, bool released, bool gameOverHere,
                                          bool overTarget, const AfterCheck& afterCheck) {
  // Does not wait for the release: a wrong item dragged across a target brings the game over at
  // once. The return leaves the trip home to TurnOffGameOver.
  if (gameOverHere && GameOver) {
    ShowGameOverFor(item);
    if (afterCheck) afterCheck(false);
    return;
  }
  if (!released) return;
  // Worked out before the slide home starts, because MovedSincePickUp measures from where the item
  // lies now.
  const bool failed = IsFailedDrop(item, overTarget);
  if (!IsFreeMove) item.MoveBackToFirstPos();
  // After a mere tap the item is still sent home, but no failed attempt is reported.
  if (failed && afterCheck) afterCheck(false);
}

bool MoveLevelController::IsFailedDrop(const LevelMoveItemController& item, bool overTarget) const {
  // A drop 100 units away fails anywhere on an ordinary level. On a free-moving one that is not
  // reversed, it fails over a target and is simply a new resting place elsewhere.
  return item.MovedSincePickUp() && (!IsFreeMove || PlacementHolds(overTarget));
}

bool MoveLevelController::ReactTo(LevelMoveItemController& item) { return item.PlayDropReaction(*this); }

float MoveLevelController::GetNumFillBar(const Verdict& verdict) {
  const MoveVerdict* drag = verdict.As<MoveVerdict>(*this);
  if (!drag) return 0.f;
  const LevelMoveItemController* item = drag->item.Get();
  // The bar is either full or empty, with nothing for coming close. A missing item gives 0 without
  // an error line.
  return item && item->IsRightItem && PlacementHolds(drag->onTarget) ? 1.f : 0.f;
}

void MoveLevelController::ShowGameOver() {
  if (LevelMoveItemController* item =
          WinItem ? WinItem->gameObject()->GetComponent<LevelMoveItemController>() : nullptr)
    ShowGameOverFor(*item);
  else
    engine::Log::Error(std::string(TypeName()) + " on " + gameObject()->Path() +
                       ": game over without an item to send home; skipped");
}

void MoveLevelController::ShowGameOverFor(LevelMoveItemController& item) {
  // Kept in a handle for TurnOffGameOver, which runs later and must cope with an item destroyed in
  // between.
  gameOverItem = item.rectTransform();
  showingGameOver = true;
  if (PlayerController* player = PlayerController::Ins) {
    // DragTool::Landing reads both flags after its report, so a game over at the pick-up ends that
    // drag as well.
    player->IsPlaying = false;
    player->IsTouched = false;
  }
  LevelAnimations::SetShownRequired(Base, false, *this, "Base");
  LevelAnimations::SetShown(GameOver, true);
  item.gameObject()->SetActive(false);
  // Told once the game over's scene shows, so the screen's mark can keep clear of it.
  if (GameplayManager::Ins && GameplayManager::Ins->Lose.HasSubscribers())
    GameplayManager::Ins->Lose.Raise(gameoverShowTime);
  engine::Invoke(this, "TurnOffGameOver", gameoverShowTime);
}

std::vector<const engine::GameObject*> MoveLevelController::GameOverScene() const {
  std::vector<const engine::GameObject*> scene;
  for (const auto& part : {GameOver, WinPoint})
    if (const engine::GameObject* g = part.Get()) scene.push_back(g);
  // Unset parts are left out, so callers get no null entries, and the list may be empty.
  return scene;
}

void MoveLevelController::TurnOffGameOver() {
  showingGameOver = false;
  if (engine::RectTransform* rect = gameOverItem.Get()) {
    // Made visible before it is sent home, so that the slide can be seen. Input may return during
    // the slide, but IsMoving keeps the drag from taking this item until it arrives.
    rect->gameObject()->SetActive(true);
    if (auto* item = rect->gameObject()->GetComponent<LevelMoveItemController>()) item->MoveBackToFirstPos();
  }
  // From here on the steps do not depend on the item, so the input and the Base picture return
  // even if it is gone.
  gameOverItem.Reset();
  // A win declared meanwhile (CheatWin) keeps the tools stopped.
  if (PlayerController* player = PlayerController::Ins; player && !player->IsWin) player->IsPlaying = true;
  LevelAnimations::SetShown(GameOver, false);
  LevelAnimations::SetShownRequired(Base, true, *this, "Base");
}
