#include "game/kinds/scan/ScanLevelController.h"

#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "game/levels/LevelAnimations.h"

namespace {

const bool kRegistered = engine::RegisterComponent<ScanLevelController>("ScanLevelController");

bool IsWaitingToBeFound(const engine::Transform& item) {
  const engine::Transform* parent = item.parent();
  return parent && parent->gameObject()->name == ScanLevelController::kItemsParent;
}

}  // namespace

void ScanLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("numItem", numItem);
  v.Field("IsFindItem", IsFindItem);
  v.Field("IsNormalScanTurnOff", IsNormalScanTurnOff);
  v.Required("Hint", Hint);
  v.Field("Anim", Anim);
  v.Field("Win", Win);
  v.Required("Base", Base);
  v.Field("HideBase", HideBase);
  v.Required("ScanTool", ScanTool);
  v.Field("WinPos", WinPos);  // canvas units
  v.Field("FindItem", FindItem);
  v.Field("ItemBox", ItemBox);
}

void ScanLevelController::OnLevelStart() {
  if (engine::RectTransform* lens = ScanTool.Get())
    lens->gameObject()->SetActive(true);
  else
    engine::Log::Error("ScanLevelController on " + gameObject()->Path() +
                       ": ScanTool is not set; there is no lens");
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  LevelAnimations::SetShownRequired(Base, true, *this, "Base");
  if (HideBase) {
    // The picture under HideBase is revealed only at the end; the character waits.
    LevelAnimations::SetShown(HideBase, true);
    LevelAnimations::SetShown(Win, false);
    return;
  }
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlayQuest(*anim);
  LevelAnimations::SetShown(Win, true);
}

void ScanLevelController::OnUseHint() { LevelAnimations::SetShownRequired(Hint, true, *this, "Hint"); }

void ScanLevelController::OnLevelEnd() {
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  LevelAnimations::SetShownRequired(Base, false, *this, "Base");
  LevelAnimations::SetShown(Win, true);
  // Scan characters keep celebrating: "solve" loops when the level has no
  // "end". A level with one plays "solve" once (a reveal that comes in and
  // stays) and then "end" looped, as the other kinds do.
  if (engine::CharacterAnimation* anim = Anim.Get()) {
    if (anim->HasAnimation(LevelAnimations::kEnd))
      LevelAnimations::PlaySolveThenEnd(*anim);
    else
      anim->SetAnimation(0, LevelAnimations::kSolve, true);
  }
  LevelAnimations::SetShown(HideBase, false);
  engine::RectTransform* lens = ScanTool.Get();

  if (IsFindItem) {
    if (lens) lens->gameObject()->SetActive(false);
    // Found enough: a spare item the player did not need stays in the picture.
    if (wonByFinding) return;
    // Won without finding (the developer panel): the boxes still empty take
    // the items still hidden, in order; items beyond the boxes stay.
    size_t nextBox = 0;
    for (const auto& handle : FindItem) {
      engine::Transform* item = handle.Get();
      if (!item || !IsWaitingToBeFound(*item)) continue;
      while (nextBox < ItemBox.size() && !IsEmptyBox(ItemBox[nextBox].Get())) ++nextBox;
      if (nextBox >= ItemBox.size()) break;
      engine::RectTransform* box = ItemBox[nextBox++].Get();
      item->SetParent(box, true);
      item->SetPosition(box->position());
      item->SetLocalScale({1, 1, 1});
      item->SetLocalRotation(0);
    }
    return;
  }
  if (!lens) return;
  if (IsNormalScanTurnOff)
    lens->gameObject()->SetActive(false);
  else if (!WinPos.IsZero())
    lens->anchoredPosition = WinPos;
}

bool ScanLevelController::IsEmptyBox(const engine::RectTransform* box) const {
  if (!box) return false;  // a missing box takes nothing
  for (const auto& item : FindItem)
    if (item && item->parent() == box) return false;
  return true;
}

void ScanLevelController::Judge(int32_t count, const AfterCheck& afterCheck) {
  // A find below the count is progress, not a failed attempt: no verdict yet.
  if (count < numItem) return;
  wonByFinding = true;
  OnLevelEnd();
  if (afterCheck) afterCheck(true);
}

bool ScanLevelController::FlyToBox(engine::Transform& item, int32_t count, engine::Sequence& flight) {
  // The h-th report fills the h-th box.
  const int32_t index = count - 1;
  engine::RectTransform* box =
      index >= 0 && static_cast<size_t>(index) < ItemBox.size() ? ItemBox[index].Get() : nullptr;
  if (!box) {
    engine::Log::Error("ScanLevelController on " + gameObject()->Path() + ": report " +
                       std::to_string(count) + " found " + item.gameObject()->name +
                       " but there is no ItemBox[" + std::to_string(index) + "] (" +
                       std::to_string(ItemBox.size()) + " boxes); the item stays where it is");
    return false;
  }
  const engine::Vector3 target = box->position();
  const float distance = engine::Vector2::Distance(item.position().xy(), target.xy());
  item.SetParent(box, true);
  const float seconds = distance / kFlightSpeed;
  flight.Insert(0, engine::Tweens::Move(&item, target, seconds).SetEase(engine::Ease::Linear));
  flight.Insert(0, engine::Tweens::Scale(&item, 1.f, seconds).SetEase(engine::Ease::Linear));
  flight.Insert(0, engine::Tweens::Rotate(&item, 0.f, seconds).SetEase(engine::Ease::Linear));
  return true;
}

void ScanLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const ScanVerdict* find = verdict.As<ScanVerdict>(*this);
  if (!find) return;
  const int32_t count = find->found;
  if (!IsFindItem) {
    Judge(count, afterCheck);
    return;
  }
  const int32_t foundId = find->objectId;
  engine::Sequence flight = engine::Tweens::MakeSequence();
  flight.SetTarget(this);  // a level replaced mid-flight gives no verdict
  for (const auto& handle : FindItem) {
    engine::Transform* item = handle.Get();
    if (!item || item->gameObject()->GetInstanceID() != foundId) continue;
    FlyToBox(*item, count, flight);
    // Found once: the lens must not report it again, box or no box.
    for (engine::Collider2D* collider : item->gameObject()->GetComponents<engine::Collider2D>())
      collider->SetEnabled(false);
    break;
  }
  ++pending;
  const engine::Handle<ScanLevelController> self(this);
  flight.OnComplete([self, count, afterCheck] {
    ScanLevelController* level = self.Get();
    if (!level) return;
    --level->pending;
    level->Judge(count, afterCheck);
  });
}

float ScanLevelController::GetNumFillBar(const Verdict& verdict) {
  const ScanVerdict* find = verdict.As<ScanVerdict>(*this);
  if (!find) return 0.f;
  if (numItem <= 0) {
    engine::Log::Error("ScanLevelController on " + gameObject()->Path() + ": numItem " +
                       std::to_string(numItem) + " must be above 0; the bar stays at 0%");
    return 0.f;
  }
  return static_cast<float>(find->found) / static_cast<float>(numItem);
}
