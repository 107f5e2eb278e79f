// The erase level as a kind: played with the eraser, checked by its pass
// points and erase area. Its wrong gestures leave the area: a short rub
// outside it, and the solution with a detour out of it in the middle; a
// reaction's attempt is a rub over the object it names.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/erase/EraseReactions.h"
#include "game/kinds/erase/EraserTool.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/checker/KindCheckHelpers.h"
#include "game/levels/checker/LevelValidation.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"

namespace {

using engine::Vector2;
using levelcheck::Fmt;

// Outside the area: the eraser's circle, and a margin, touch none of it
// (level units: the circle grows with the picture).
constexpr float kOffAreaRadius = EraserTool::kCircleRadius + 0.1f;

void ValidateErase(LevelCheck& check) {
  const auto* erase = dynamic_cast<const EraseLevelController*>(&check.level);
  if (!erase) return;  // the common checks report the class
  if (erase->Point.empty()) check.Problem("Point is empty: an erase level needs at least one pass point");
  const int areaMask = engine::LayerMask::Of({engine::Layer::PassBox});
  for (size_t i = 0; i < erase->Point.size(); ++i) {
    const engine::CircleCollider2D* point = erase->Point[i].Get();
    const std::string at = "Point[" + std::to_string(i) + "]";
    if (!point) {
      check.Problem(at + " is not set");
      continue;
    }
    if (point->gameObject()->layer != engine::Layer::PassPoint)
      check.Problem(at + " is on layer " + std::to_string(point->gameObject()->layer) +
                    ", not \"PassPoint\"");
    const Vector2 p = point->transform()->position().xy();
    if (!engine::Physics2D::OverlapCircle(p, EraserTool::kCircleRadius * LevelSpace::Scale(*erase), areaMask))
      check.Problem(at + " at " + Fmt(p) + " lies outside the erase area");
  }
  levelcheck::ValidateAnim(erase->Anim.Get(), {"quest", "solve", "end"}, check);
  if (!levelcheck::AnyOnLayer(levelcheck::CollidersOf(*erase), engine::Layer::PassBox))
    check.Problem("no erase area: no collider on \"PassBox\"");
}

// The near miss: the solution's stroke, stopped just before the eraser's
// circle would reach the pass point the stroke reaches last.
std::optional<CheckGesture> StopsShortOfLastPoint(const BaseLevelController& level,
                                                  const std::vector<Vector2>& stroke) {
  const auto* erase = dynamic_cast<const EraseLevelController*>(&level);
  if (!erase) return std::nullopt;
  const std::vector<Vector2> dense = KindChecks::Densify(stroke, 0.04f);
  const float circle = EraserTool::kCircleRadius * LevelSpace::Scale(level);
  size_t lastReached = 0;
  for (const auto& handle : erase->Point) {
    engine::CircleCollider2D* point = handle.Get();
    if (!point) continue;
    const engine::Rect b = point->bounds();
    const float reach = circle + std::max(b.width, b.height) / 2 + 0.04f;
    for (size_t j = 0; j < dense.size(); ++j)
      if (Vector2::Distance(dense[j], b.Center()) <= reach) {
        lastReached = std::max(lastReached, j);
        break;
      }
  }
  if (lastReached < 2) return std::nullopt;
  return CheckGesture{
      .points = std::vector<Vector2>(dense.begin(), dense.begin() + static_cast<long>(lastReached)),
      .what = "the solution stopping just before its last pass point"};
}

std::vector<CheckGesture> EraseWrongGestures(const BaseLevelController& level,
                                             const std::vector<CheckGesture>& solution) {
  std::vector<CheckGesture> wrong;
  const int areaMask = engine::LayerMask::Of({engine::Layer::PassBox});
  const float offRadius = kOffAreaRadius * LevelSpace::Scale(level);
  const Vector2 off = levelcheck::FreePointNear(level.transform()->position().xy(), offRadius, areaMask);
  wrong.push_back({.points = {off, off + Vector2{0.4f, 0.1f}}, .what = "a short rub outside the area"});
  if (solution.empty() || solution.front().points.size() < 2) return wrong;

  const std::vector<Vector2>& right = solution.front().points;
  if (auto shy = StopsShortOfLastPoint(level, right)) wrong.push_back(std::move(*shy));
  const size_t middle = std::max<size_t>(right.size() / 2, 1);
  std::vector<Vector2> detour(right.begin(), right.begin() + static_cast<long>(middle));
  detour.push_back(levelcheck::FreePointNear(right[middle], offRadius, areaMask));
  detour.insert(detour.end(), right.begin() + static_cast<long>(middle), right.end());
  wrong.push_back({.points = detour, .what = "the solution with a detour out of the area"});
  return wrong;
}

// The pass points a stroke must cross.
std::vector<CheckPart> ErasePoints(const BaseLevelController& level) {
  const auto* erase = dynamic_cast<const EraseLevelController*>(&level);
  if (!erase) return {};
  std::vector<CheckPart> out;
  for (const auto& point : erase->Point)
    if (engine::CircleCollider2D* c = point.Get())
      // The eraser sweeps over pass points; nobody aims at one.
      out.push_back(
          {.name = "pass point \"" + c->gameObject()->name + "\"", .world = c->bounds(), .aimed = false});
  return out;
}

// The hand traces the pass points in order while the erase line follows it,
// so the picture is rubbed away behind the hand as the eraser would.
void PlayEraseHand(TutorialController& hand, BaseLevelController& level) {
  const auto* erase = dynamic_cast<const EraseLevelController*>(&level);
  std::vector<engine::Vector3> path;
  if (erase)
    for (const auto& point : erase->Point)
      if (engine::CircleCollider2D* c = point.Get()) path.push_back(c->transform()->position());
  if (path.empty()) {
    engine::Log::Info("TutorialController: " + level.gameObject()->name + " has no pass points to trace");
    return;
  }
  engine::LineRenderer* line = PlayerController::Ins ? PlayerController::Ins->EraseLine.Get() : nullptr;
  if (!line) engine::Log::Error("TutorialController: no erase line; the hand traces without a trail");
  hand.PlayTrace(path, line);
}

const bool kKind = LevelKinds::Register({
    .controller = "EraseLevelController",
    .name = "Erase",
    .makeTool = [] { return std::make_unique<EraserTool>(); },
    .readyTools = EraserTool::ReadyCamera,
    .background = "Erase",
    .tutorialHand = PlayEraseHand,
    .failureCue = "cue.erase",
    .failureCueText = "Keep rubbing \u2014 all of it in one go!",
    .validate = ValidateErase,
    .wrongGestures = EraseWrongGestures,
    .parts = ErasePoints,
    .reactionGesture = EraseReactions::RubGesture,
});

}  // namespace
