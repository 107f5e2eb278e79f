/*
 * Judges a finished stroke by its length alone and turns the answer into pictures or clips, a
 * callback and a bar report. CheckWin takes the length from the report, and on a win goes through
 * OnLevelEnd before it answers. GetNumFillBar scales minLength by the same factor as IsAccepted,
 * so the bar is full just where the accepted range begins. The last two functions turn the hint's
 * line into world points.
 */
#include "game/levels/DrawLevelController.h"

#include <algorithm>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelAnimations.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DrawLevelController>("DrawLevelController");

void ReportBar(float length) {
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(par{length}, false);
}

}  // namespace

void DrawLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("minLength", minLength);  // world units
  v.Field("maxLength", maxLength);  // world units
  v.Field("Anim", Anim);
  v.Field("Hint", Hint);
  v.Field("Win", Win);
  v.Field("Base", Base);
}

bool DrawLevelController::IsAccepted(float length, float minLength, float maxLength) {
  // Single-precision on purpose: the pen sums its stroke in floats, and a
  // NaN length fails both comparisons.
  const float lower = kMinLengthFactor * minLength;
  return length >= lower && length <= maxLength;
}

bool DrawLevelController::HasSaneLength() {
  if (minLength > 0) return true;
  if (!reportedBadLength) {
    reportedBadLength = true;
    engine::Log::Error("DrawLevelController on " + gameObject()->Path() + ": minLength " +
                       std::to_string(minLength) + " must be above 0; the bar stays at 0%");
  }
  return false;
}

void DrawLevelController::OnLevelStart() {
  HasSaneLength();
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  // With a character animation the clips stand for both states, so Win and Base are left alone and
  // may be unset without an error line.
  if (engine::CharacterAnimation* anim = Anim.Get()) {
    LevelAnimations::PlayQuest(*anim);
    return;
  }
  LevelAnimations::SetShownRequired(Win, false, *this, "Win");
  LevelAnimations::SetShownRequired(Base, true, *this, "Base");
}

void DrawLevelController::OnUseHint() { LevelAnimations::SetShownRequired(Hint, true, *this, "Hint"); }

void DrawLevelController::OnLevelEnd() {
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
  if (engine::CharacterAnimation* anim = Anim.Get()) {
    LevelAnimations::PlaySolveThenEnd(*anim);
    return;
  }
  LevelAnimations::SetShownRequired(Win, true, *this, "Win");
  LevelAnimations::SetShownRequired(Base, false, *this, "Base");
}

void DrawLevelController::CheckWin(const par& p, AfterCheck afterCheck) {
  const float length = p.GetFloat(0);
  if (IsAccepted(length, minLength, maxLength)) {
    // The end state is set before the callback, so afterCheck finds the hint hidden and the solved
    // picture or clip already started.
    OnLevelEnd();
    if (afterCheck) afterCheck(true);
    ReportBar(length);
    return;
  }
  ReportBar(0.f);
  if (afterCheck) afterCheck(false);
}

float DrawLevelController::GetNumFillBar(const par& p) {
  // Keeps a zero minLength out of the division below.
  if (!HasSaneLength()) return 0.f;
  // With minLength 0.5, a length of 0.2125 gives 0.5, and a length of 2 gives about 4.7, which is
  // cut to 1.
  const float fraction = p.GetFloat(0) / (kMinLengthFactor * minLength);
  if (!(fraction >= 0.f)) return 0.f;  // NaN reads as empty
  return std::min(fraction, 1.f);
}

engine::LineRenderer* DrawLevelController::HintLine() const {
  const engine::GameObject* hint = Hint.Get();
  if (!hint || hint->transform()->childCount() == 0) return nullptr;
  return hint->transform()->GetChild(0)->gameObject()->GetComponent<engine::LineRenderer>();
}

std::vector<engine::Vector2> DrawLevelController::HintPathWorld() const {
  std::vector<engine::Vector2> points;
  const engine::LineRenderer* line = HintLine();
  if (!line) return points;
  // Points not stored in world space are local to the line's own object, so that transform is
  // applied, not the one of Hint. Depth is dropped.
  for (const engine::Vector3& p : line->positions())
    points.push_back(line->useWorldSpace ? p.xy() : line->transform()->TransformPoint(p.xy()));
  return points;
}
