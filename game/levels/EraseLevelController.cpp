/*
 * Judges an erase stroke by how many pass points it crossed, against the size of Point. A stroke
 * that falls short switches the point colliders back on and empties the bar; a full one runs
 * OnLevelEnd, which swaps the pictures and plays the solve clips. The bar fraction uses the same
 * list size, so it reaches 1 at the count that wins.
 */
#include "game/levels/EraseLevelController.h"

#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/RawImage.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelAnimations.h"

namespace {

const bool kRegistered = engine::RegisterComponent<EraseLevelController>("EraseLevelController");

}  // namespace

void EraseLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("Point", Point);  // circle colliders on layer "PassPoint", world positions
  v.Field("Anim", Anim);
  v.Field("Hint", Hint);
  v.Field("Win", Win);
  v.Field("MaskObject", MaskObject);
  v.Field("HideBase", HideBase);
  v.Field("Base", Base);
}

bool EraseLevelController::HasPoints() {
  if (!Point.empty()) return true;
  // The flag holds the error to one line per controller, since each bar query comes through here
  // too.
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
  // With a HideBase, Win stays hidden until OnLevelEnd swaps the two. Without one, Win is shown
  // from the start.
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
  // The animation plays in addition to the picture changes here, unlike in a draw level, where it
  // replaces them.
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

void EraseLevelController::CheckWin(const par& p, AfterCheck afterCheck) {
  const int32_t passed = p.GetInt(0);
  // With 5 points, a count of 4 fails and 5 wins.
  if (passed < PointCount()) {
    // The points come back before the callback runs, so a stroke started from there on can cross
    // every one again.
    EnableAllPoints();
    if (afterCheck) afterCheck(false);
    if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(par{int32_t{0}}, false);
    return;
  }
  OnLevelEnd();
  if (afterCheck) afterCheck(true);
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(par{passed}, true);
}

float EraseLevelController::GetNumFillBar(const par& p) {
  // Both sides are cast because integer division would give 0 for any partial count: 3 of 4 points
  // must read 0.75.
  if (!HasPoints()) return 0.f;
  // Not clamped: a count above the number of points shows above 100%.
  return static_cast<float>(p.GetInt(0)) / static_cast<float>(Point.size());
}
