/*
 * Runs a draw level from its start to the verdict on a stroke. CheckWin takes the length and the
 * on-path flag from the verdict but reads the points from the pen's line, and those points decide
 * the route end, feed the reactions and shape the winning animation. On a win FollowStroke
 * rewrites the "solve" track before OnLevelEnd plays it. With Anim set the character animation
 * shows the level's state; without it the Win and Base pictures are switched instead.
 */
#include "game/kinds/draw/DrawLevelController.h"

#include <algorithm>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawReactions.h"
#include "game/kinds/draw/DrawRoutes.h"
#include "game/kinds/draw/DrawVerdict.h"
#include "game/levels/LevelAnimations.h"
#include "game/tools/PlayerController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DrawLevelController>("DrawLevelController");

// Keys of a followed stroke lie at least this share of its length apart.
constexpr float kKeySpacingShare = 1.f / 48;

void ReportBar(float length) {
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(DrawVerdict{.length = length}, false);
}

// The pen's stroke on screen, world units (empty without the tools).
std::vector<engine::Vector2> PenStroke() {
  std::vector<engine::Vector2> points;
  const engine::LineRenderer* line = PlayerController::Ins ? PlayerController::Ins->DrawLine.Get() : nullptr;
  if (!line) return points;
  // The line may store its points in its own space; they are brought to world units here so that
  // route ends and reactions compare like with like.
  for (const engine::Vector3& p : line->positions())
    points.push_back(line->useWorldSpace ? p.xy() : line->transform()->TransformPoint(p.xy()));
  return points;
}

float PathLength(const std::vector<engine::Vector2>& points) {
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += engine::Vector2::Distance(points[i - 1], points[i]);
  return length;
}

}  // namespace

void DrawLevelController::Fields(engine::FieldVisitor& v) {
  BaseLevelController::Fields(v);
  v.Field("minLength", minLength);  // world units
  v.Field("maxLength", maxLength);  // world units
  v.Field("Anim", Anim);
  v.Required("Hint", Hint);
  v.Field("Win", Win);
  v.Field("Base", Base);
  v.Field("followStroke", followStroke);  // Anim child path, e.g. "Rocket"
}

bool DrawLevelController::IsAccepted(float length, float minLength, float maxLength) {
  // Single-precision on purpose: the pen sums its stroke in floats, and a
  // NaN length fails both comparisons.
  const float lower = kMinLengthFactor * minLength;
  // Both ends count: with minLength 0.5 and maxLength 15, lengths from 0.425 to 15 pass.
  return length >= lower && length <= maxLength;
}

bool DrawLevelController::HasSaneLength() {
  // Written so that a NaN minLength also counts as bad. The flag keeps GetNumFillBar, which asks
  // on every call, from repeating the error.
  if (minLength > 0) return true;
  if (!reportedBadLength) {
    reportedBadLength = true;
    engine::Log::Error("DrawLevelController on " + gameObject()->Path() + ": minLength " +
                       std::to_string(minLength) + " must be above 0; the bar stays at 0%");
  }
  return false;
}

void DrawLevelController::OnLevelStart() {
  // Called for its log line alone, so a bad minLength shows up when the level starts and not at
  // the first stroke.
  HasSaneLength();
  LevelAnimations::SetShownRequired(Hint, false, *this, "Hint");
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

void DrawLevelController::CheckWin(const Verdict& verdict, AfterCheck afterCheck) {
  const DrawVerdict* drawn = verdict.As<DrawVerdict>(*this);
  if (!drawn) return;
  const float length = drawn->length;
  const std::vector<engine::Vector2> stroke = PenStroke();
  // All three must hold, and the route test runs last, only for strokes that already pass on path
  // and length.
  if (drawn->onPath && IsAccepted(length, minLength, maxLength) &&
      DrawRoutes::ReachesARouteEnd(*this, stroke)) {
    // Must come before OnLevelEnd, which starts the "solve" clip. The result is ignored because a
    // failed call leaves the clip as stored, and the win stands either way.
    if (!followStroke.empty()) FollowStroke(stroke);
    OnLevelEnd();
    if (afterCheck) afterCheck(true);
    ReportBar(length);
    return;
  }
  // The bar is emptied before a reaction gets its chance, so a failed stroke clears it on both
  // ways out.
  ReportBar(0.f);
  // A wrong way the level knows answers with its own scene, which counts the attempt.
  if (DrawReactions::Answer(*this, stroke)) return;
  if (afterCheck) afterCheck(false);
}

float DrawLevelController::GetNumFillBar(const Verdict& verdict) {
  const DrawVerdict* stroke = verdict.As<DrawVerdict>(*this);
  if (!stroke || !HasSaneLength()) return 0.f;
  // Full at the shortest accepted length: with minLength 0.5 the divisor is 0.425, so a stroke of
  // 0.2125 shows half. The upper limit plays no part, so a stroke beyond maxLength still shows a
  // full bar.
  const float fraction = stroke->length / (kMinLengthFactor * minLength);
  if (!(fraction >= 0.f)) return 0.f;  // NaN reads as empty
  return std::min(fraction, 1.f);
}

engine::LineRenderer* DrawLevelController::HintLine() const {
  const engine::GameObject* hint = Hint.Get();
  // The child count is tested first because the line is looked up on child 0.
  if (!hint || hint->transform()->childCount() == 0) return nullptr;
  return hint->transform()->GetChild(0)->gameObject()->GetComponent<engine::LineRenderer>();
}

std::vector<engine::Vector2> DrawLevelController::HintPathWorld() const {
  std::vector<engine::Vector2> points;
  const engine::LineRenderer* line = HintLine();
  if (!line) return points;
  for (const engine::Vector3& p : line->positions())
    points.push_back(line->useWorldSpace ? p.xy() : line->transform()->TransformPoint(p.xy()));
  return points;
}

// Turns the stroke into keys for the clip's position track: find the track and its target, thin
// the points, pin both ends to the clip's own, then time the keys by distance. The track is
// written only at the end, so each early return leaves it untouched.
bool DrawLevelController::FollowStroke(const std::vector<engine::Vector2>& stroke) {
  if (stroke.size() < 2) return false;  // nothing drawn to follow: the clip as stored
  engine::CharacterAnimation* anim = Anim.Get();
  engine::AnimationClip* clip = anim ? anim->FindClip(LevelAnimations::kSolve) : nullptr;
  engine::AnimationTrack* track = nullptr;
  if (clip)
    for (engine::AnimationTrack& t : clip->tracks)
      if (t.target == followStroke && t.property == "position" && !t.keys.empty()) track = &t;
  // Stays null when the clip or the track is missing, so the single test below covers those cases
  // as well as a missing child.
  engine::Transform* target = track ? anim->transform()->Find(followStroke) : nullptr;
  engine::Vector3 rest;
  if (!target || !anim->RestPositionOf(followStroke, rest)) {
    engine::Log::Error("DrawLevelController on " + gameObject()->Path() +
                       ": no \"solve\" position track of \"" + followStroke +
                       "\" to follow the stroke with; the clip plays as stored");
    return false;
  }
  // A key is read as time, x, y; the first and last ones supply the time span and the end points
  // that the new path keeps.
  const std::vector<float> first = track->keys.front();
  const std::vector<float> last = track->keys.back();
  if (first.size() < 3 || last.size() < 3) return false;  // Validate reports short keys

  // The stroke as offsets from the rest position in the target's parent's
  // units, between the clip's own first and last points.
  const engine::Transform* parent = target->parent();
  const engine::Vector2 start{first[1], first[2]};
  const engine::Vector2 goal{last[1], last[2]};
  // A stroke of length 4.8 gives a spacing of 0.1.
  const float spacing = PathLength(stroke) * kKeySpacingShare;
  std::vector<engine::Vector2> path{start};
  for (const engine::Vector2& p : stroke) {
    const engine::Vector2 offset = (parent ? parent->InverseTransformPoint(p) : p) - rest.xy();
    // Distance is measured from the last point kept, not the last one drawn, so a slow stroke with
    // many tiny steps still adds a key once the steps add up.
    if (engine::Vector2::Distance(offset, path.back()) >= spacing) path.push_back(offset);
  }
  while (path.size() > 1 && engine::Vector2::Distance(path.back(), goal) < spacing) path.pop_back();
  // Points too near the goal have just been dropped, so the last step is not a tiny one. The start
  // is never dropped, so the path has at least two points here.
  path.push_back(goal);

  const float total = PathLength(path);
  const float t0 = first[0];
  const float span = last[0] - t0;
  std::vector<std::vector<float>> keys;
  float along = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) along += engine::Vector2::Distance(path[i - 1], path[i]);
    // Time follows the share of distance covered: with t0 0, a span of 2 and a total of 4, a point
    // 1 along gets time 0.5. When start and goal coincide and nothing lies between them, the total
    // is 0 and the keys are spread evenly by index, which avoids dividing by zero.
    const float t = total > 0 ? t0 + span * along / total
                              : t0 + span * static_cast<float>(i) / static_cast<float>(path.size() - 1);
    keys.push_back({t, path[i].x, path[i].y});
  }
  // This changes the clip's own track, so later plays use the new keys too. Since the end points
  // are kept, another call can take its start and goal from the redrawn track.
  track->keys = std::move(keys);
  track->ease = engine::Ease::Linear;  // even speed along the dense keys
  return true;
}
