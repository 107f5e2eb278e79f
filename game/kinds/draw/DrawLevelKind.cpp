// The draw level as a kind: played with the pen, checked by its path and
// stroke lengths. Its wrong gestures leave the path: a short stroke beside
// it, and the solution with a detour off it in the middle.
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/draw/DrawReactions.h"
#include "game/kinds/draw/DrawRoutes.h"
#include "game/kinds/draw/MapTool.h"
#include "game/kinds/draw/PenTool.h"
#include "game/levels/checker/KindCheckHelpers.h"
#include "game/levels/checker/LevelValidation.h"
#include "game/tutorial/TutorialController.h"

namespace {

using engine::Vector2;
using levelcheck::Fmt;

// Off the path: nothing within this distance of the point.
constexpr float kOffPathRadius = 0.1f;
// A finger is wide: the path reaches at least this far each side of its line.
constexpr float kLeastHalfWidth = 0.35f;

// Strokes of DrawRoutes (the hint line's units) in world units.
std::vector<CheckGesture> RoutesOf(const BaseLevelController& level, bool wrong) {
  std::vector<CheckGesture> out;
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  const auto* routes = level.gameObject()->GetComponent<DrawRoutes>();
  const engine::LineRenderer* line = draw ? draw->HintLine() : nullptr;
  if (!routes || !line) return out;
  const std::vector<DrawRoutes::Stroke>& strokes = wrong ? routes->wrong : routes->routes;
  for (size_t i = 0; i < strokes.size(); ++i) {
    CheckGesture g{.what = std::string(wrong ? "wrong route " : "route ") + std::to_string(i)};
    for (const Vector2& p : strokes[i])
      g.points.push_back(line->useWorldSpace ? p : line->transform()->TransformPoint(p));
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<CheckGesture> DrawOtherRoutes(const BaseLevelController& level) { return RoutesOf(level, false); }

void ValidateDraw(LevelCheck& check) {
  const auto* draw = dynamic_cast<const DrawLevelController*>(&check.level);
  if (!draw) return;  // the common checks report the class
  if (!(draw->minLength > 0)) check.Problem("minLength " + Fmt(draw->minLength) + " must be above 0");
  if (!(draw->maxLength >= DrawLevelController::kMinLengthFactor * draw->minLength))
    check.Problem("maxLength " + Fmt(draw->maxLength) + " is below 0.85 x minLength");
  if (draw->maxLength > 100)
    check.Problem("maxLength " + Fmt(draw->maxLength) + " is beyond any stroke on screen");
  if (!draw->Anim && (!draw->Win || !draw->Base))
    check.Problem("without Anim, both Win and Base must be set");
  levelcheck::ValidateAnim(draw->Anim.Get(), {"quest", "solve", "end"}, check);
  if (!draw->followStroke.empty()) {
    bool found = false;
    if (const engine::CharacterAnimation* anim = draw->Anim.Get())
      if (const engine::AnimationClip* solve = anim->FindClip("solve"))
        for (const engine::AnimationTrack& track : solve->tracks)
          found = found || (track.target == draw->followStroke && track.property == "position" &&
                            track.keys.size() >= 2);
    if (!found)
      check.Problem("followStroke \"" + draw->followStroke +
                    "\" has no position track of two keys in \"solve\"");
  }
  const auto colliders = levelcheck::CollidersOf(*draw);
  if (!levelcheck::AnyOnLayer(colliders, engine::Layer::PassBox) &&
      !levelcheck::AnyOnLayer(colliders, engine::Layer::PassPoint))
    check.Problem("no path: no collider on \"PassBox\" or \"PassPoint\"");
  for (const MapTool* tool : draw->gameObject()->GetComponentsInChildren<MapTool>(true))
    if (!(tool->pathWidth / 2 >= kLeastHalfWidth))
      check.Problem("the path on " + tool->gameObject()->name + " is " + Fmt(tool->pathWidth) +
                    " wide: a finger needs " + Fmt(2 * kLeastHalfWidth));
  if (check.level.tutorial) {
    const engine::LineRenderer* line = draw->HintLine();
    if (!line || line->positionCount() < 2)
      check.Problem("the draw tutorial needs a line of two or more points on the first child of Hint");
  }
}

// Whether the straight line from a to b clearly leaves the path somewhere:
// a finger there touches none of it, so a pen stroke cannot slip by.
bool ChordLeavesPath(Vector2 a, Vector2 b, int pathMask) {
  for (const Vector2 p : KindChecks::Densify({a, b}, 0.05f))
    if (!engine::Physics2D::OverlapCircle(p, kOffPathRadius, pathMask)) return true;
  return false;
}

// The route followed up to its last corner, then straight to its end: from
// the latest point whose straight line to the end leaves the path. None
// when the route runs straight to its end (there is no corner to cut).
std::optional<CheckGesture> CutsTheLastCorner(const std::vector<Vector2>& route, int pathMask) {
  const std::vector<Vector2> dense = KindChecks::Densify(route, 0.1f);
  if (dense.size() < 3) return std::nullopt;
  const Vector2 end = dense.back();
  for (size_t q = dense.size() - 2; q-- > 0;) {
    if (!ChordLeavesPath(dense[q], end, pathMask)) continue;
    std::vector<Vector2> cut(dense.begin(), dense.begin() + static_cast<long>(q) + 1);
    cut.push_back(end);
    return CheckGesture{.points = std::move(cut),
                        .what = "the solution cutting its last corner off the path"};
  }
  return std::nullopt;
}

std::vector<CheckGesture> DrawWrongGestures(const BaseLevelController& level,
                                            const std::vector<CheckGesture>& solution) {
  std::vector<CheckGesture> wrong = RoutesOf(level, true);
  const int pathMask = engine::LayerMask::Of({engine::Layer::PassBox, engine::Layer::PassPoint});
  const Vector2 off = levelcheck::FreePointNear(level.transform()->position().xy(), kOffPathRadius, pathMask);
  wrong.push_back({.points = {off, off + Vector2{0.4f, 0.1f}}, .what = "a short stroke off the path"});
  if (solution.empty() || solution.front().points.size() < 2) return wrong;

  // The near miss: the solution with its last corner cut through whatever
  // the path goes round.
  if (auto cut = CutsTheLastCorner(solution.front().points, pathMask)) wrong.push_back(std::move(*cut));

  // The solution with a detour off the path in its middle, back on afterwards.
  const std::vector<Vector2>& right = solution.front().points;
  const size_t middle = std::max<size_t>(right.size() / 2, 1);
  std::vector<Vector2> detour(right.begin(), right.begin() + static_cast<long>(middle));
  detour.push_back(levelcheck::FreePointNear(right[middle], kOffPathRadius, pathMask));
  detour.insert(detour.end(), right.begin() + static_cast<long>(middle), right.end());
  wrong.push_back({.points = detour, .what = "the solution with a detour off the path"});
  return wrong;
}

// The hint line is the path: followed from end to end it solves the level.
std::vector<CheckGesture> DrawSolution(const BaseLevelController& level) {
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  std::vector<Vector2> points = draw ? draw->HintPathWorld() : std::vector<Vector2>{};
  if (points.size() < 2) return {};
  return {{.points = std::move(points), .what = "the hint line"}};
}

// The hint line, which is the path a stroke follows, point by point.
std::vector<CheckPart> HintLineParts(const BaseLevelController& level) {
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  std::vector<CheckPart> out;
  if (!draw) return out;
  const std::vector<Vector2> points = draw->HintPathWorld();
  for (size_t i = 0; i < points.size(); ++i)
    out.push_back({"point " + std::to_string(i) + " of the hint line", {points[i].x, points[i].y, 0, 0}});
  return out;
}

// The hand moves under the level's hint and follows its line for ever.
void PlayDrawHand(TutorialController& hand, BaseLevelController& level) {
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  engine::GameObject* hint = draw ? draw->Hint.Get() : nullptr;
  const engine::LineRenderer* line = draw ? draw->HintLine() : nullptr;
  if (!hint || !line || line->positionCount() == 0) {
    engine::Log::Info("TutorialController: " + level.gameObject()->name + " has no hint line to follow");
    return;
  }
  hand.PlayAlongLine(*hint->transform(), line->positions());
}

const bool kKind = LevelKinds::Register({
    .controller = "DrawLevelController",
    .name = "Draw",
    .makeTool = [] { return std::make_unique<PenTool>(); },
    .background = "Draw",
    .tutorialHand = PlayDrawHand,
    .failureCue = "cue.draw",
    .failureCueText = "Not that way \u2014 try another line!",
    .validate = ValidateDraw,
    .defaultSolution = DrawSolution,
    .otherSolutions = DrawOtherRoutes,
    .wrongGestures = DrawWrongGestures,
    .parts = HintLineParts,
    .reactionGesture = DrawReactions::Attempt,
});

}  // namespace
