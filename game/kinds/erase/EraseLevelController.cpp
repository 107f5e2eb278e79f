/*
 * Runs a rub-to-reveal level: switches its pictures at start, hint and end, judges a finished
 * stroke by the pass points it crossed, and brings the cover back after a failure. The eraser
 * switches points off as it crosses them and hands over the stroke with SetStroke before its
 * verdict reaches CheckWin. A failure turns the points on again and starts the fade, which
 * FinishCoverFade ends by timer, or early when a new stroke lands.
 */
#include "game/kinds/erase/EraseLevelController.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/MaskedImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/erase/EraseReactions.h"
#include "game/levels/LevelAnimations.h"
#include "game/levels/LevelReactions.h"

namespace {

// Invoke and CancelInvoke find the method by this string, so it must match the name in both calls
// below.
const bool kRegistered = engine::RegisterComponent<EraseLevelController>(
    "EraseLevelController", {{"FinishCoverFade", &EraseLevelController::FinishCoverFade}});

}  // namespace

void EraseLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("Point", Point);  // circle colliders on layer "PassPoint", world positions
  v.Field("Anim", Anim);
  v.Required("Hint", Hint);
  v.Field("Win", Win);
  v.Required("MaskObject", MaskObject);
  v.Field("HideBase", HideBase);
  v.Required("Base", Base);
}

// Logs an empty list only the first time, since GetNumFillBar asks again for each verdict.
bool EraseLevelController::HasPoints() {
  if (!Point.empty()) return true;
  if (!reportedNoPoints) {
    reportedNoPoints = true;
    engine::Log::Error("EraseLevelController on " + gameObject()->Path() +
                       ": Point is empty; the level has nothing to cross and the bar stays at 0%");
  }
  return false;
}

void EraseLevelController::OnLevelStart() {
  HasPoints();
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  LevelAnimations::SetShownRequired(Base, true, *this, "Base");
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlayQuest(*anim);
  // With HideBase set, it stands in for Win until OnLevelEnd swaps the two; without it, Win is
  // visible from the start.
  if (HideBase) {
    LevelAnimations::SetShown(HideBase, true);
    LevelAnimations::SetShown(Win, false);
  } else {
    LevelAnimations::SetShown(Win, true);
  }
}

void EraseLevelController::OnUseHint() { LevelAnimations::SetShownRequired(Hint, true, *this, "Hint"); }

void EraseLevelController::OnLevelEnd() {
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  LevelAnimations::SetShownRequired(Base, false, *this, "Base");
  if (engine::CharacterAnimation* anim = Anim.Get()) LevelAnimations::PlaySolveThenEnd(*anim);
  LevelAnimations::SetShown(Win, true);
  LevelAnimations::SetShown(HideBase, false);
}

void EraseLevelController::EnableAllPoints() {
  for (size_t i = 0; i < Point.size(); ++i) {
    if (engine::CircleCollider2D* point = Point[i].Get())
      point->SetEnabled(true);
    else
      engine::Log::Error("EraseLevelController on " + gameObject()->Path() + ": Point[" + std::to_string(i) +
                         "] is missing; skipped");
  }
}

void EraseLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const EraseVerdict* rub = verdict.As<EraseVerdict>(*this);
  if (!rub) return;
  const int32_t passed = rub->passed;
  // Taken out of the member before judging, so a later verdict that comes without SetStroke meets
  // an empty stroke, for which MatchRub returns -1.
  const std::vector<engine::Vector2> stroke = std::move(stroke_);
  stroke_.clear();
  if (passed < PointCount()) {
    EnableAllPoints();
    FadeCoverBack();
    // A rub over an object the level answers: its reaction is the failure.
    const int reaction = EraseReactions::MatchRub(*this, stroke);
    const bool reacted = reaction >= 0 && PlayReaction(*this, static_cast<size_t>(reaction));
    // A reaction that plays counts the failed attempt itself, so calling afterCheck(false) as well
    // would report it twice.
    if (afterCheck && !reacted) afterCheck(false);
    if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(EraseVerdict{}, false);
    return;
  }
  OnLevelEnd();
  if (afterCheck) afterCheck(true);
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(EraseVerdict{.passed = passed}, true);
}

float EraseLevelController::GetNumFillBar(const Verdict& verdict) {
  const EraseVerdict* stroke = verdict.As<EraseVerdict>(*this);
  // The HasPoints test also keeps the division below from dividing by zero; 2 of 4 points give
  // 0.5.
  if (!stroke || !HasPoints()) return 0.f;
  // Not clamped: a count above the number of points shows above 100%.
  return static_cast<float>(stroke->passed) / static_cast<float>(Point.size());
}

void EraseLevelController::FadeCoverBack() {
  // Ends an earlier fade first, so its copies and pending timer cannot mix with the new ones.
  FinishCoverFade();
  // A copy of every cover, drawn whole on top of it, fades in; the holes the
  // stroke made disappear under it. When it is opaque the texture is cleared
  // and the copies go, leaving the cover as it was at the start.
  for (engine::MaskedImage* cover : gameObject()->GetComponentsInChildren<engine::MaskedImage>()) {
    // Pictures with no mask have no holes to cover; this also passes over the fade copies, which
    // are made with mode None.
    if (cover->mode == engine::MaskMode::None || cover->rectTransform()) continue;
    engine::GameObject* copy = engine::GameObject::Create("CoverFade", cover->transform());
    auto* image = copy->AddComponent<engine::MaskedImage>();
    image->sprite = cover->sprite;
    image->size = cover->size;
    image->sortingOrder = cover->sortingOrder;
    image->mode = engine::MaskMode::None;
    image->color = cover->color;
    // The copy starts invisible and ends at the cover's own alpha: for 0.8 it passes 0.4 halfway
    // through the fade.
    const float alpha = cover->color.a;
    image->color.a = 0;
    // The tween holds a handle, not the pointer, because FinishCoverFade can destroy the copy
    // before the tween is over.
    const engine::Handle<engine::MaskedImage> target(image);
    engine::Tweens::To([target] { return target ? target->color.a : 0.f; },
                       [target](float a) {
                         if (engine::MaskedImage* i = target.Get()) i->color.a = a;
                       },
                       alpha, kCoverFadeSeconds)
        .SetTarget(image)
        .SetEase(engine::Ease::Linear);
    coverFades.emplace_back(copy);
  }
  if (coverFades.empty()) return FinishCoverFade();
  engine::Invoke(this, "FinishCoverFade", kCoverFadeSeconds);
}

void EraseLevelController::FinishCoverFade() {
  // When a fade is ended early, its timer must go too, or it would fire during the next fade and
  // cut it short.
  engine::CancelInvoke(this, "FinishCoverFade");
  for (const auto& fade : coverFades)
    if (engine::GameObject* copy = fade.Get()) {
      copy->SetActive(false);
      engine::Destroy(copy);
    }
  const bool wasFading = !coverFades.empty();
  coverFades.clear();
  if (!wasFading) return;
  if (engine::RawImage* mask = MaskObject.Get())
    if (auto* texture = dynamic_cast<engine::RenderTexture*>(mask->texture.get())) texture->Clear();
}
