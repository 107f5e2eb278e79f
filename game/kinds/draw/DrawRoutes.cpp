/*
 * Loads the extra strokes of a draw level and judges whether a stroke stopped at an accepted goal.
 * The judgement starts from the level, not from an instance, so it also works where no DrawRoutes
 * component exists and the hint line's end is the one goal.
 */
#include "game/kinds/draw/DrawRoutes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/draw/MapTool.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DrawRoutes>("DrawRoutes");

}  // namespace

void DrawRoutes::Fields(engine::FieldVisitor& v) {
  v.Field("routes", routes);  // strokes of [x, y], the hint line's units
  v.Field("wrong", wrong);    // the same
}

bool DrawRoutes::ReachesARouteEnd(const DrawLevelController& level, const Stroke& stroke) {
  const engine::LineRenderer* line = level.HintLine();
  if (!line || line->positionCount() < 2 || stroke.empty()) return true;
  // Compared in the line's own units, where the routes and the path width are.
  const engine::Vector2 end =
      line->useWorldSpace ? stroke.back() : line->transform()->InverseTransformPoint(stroke.back());
  const MapTool* path = level.gameObject()->GetComponentInChildren<MapTool>(true);
  // Without a MapTool the reach is 0, and only a stroke ending exactly on a goal passes.
  const float reach = path ? path->pathWidth : 0.f;
  std::vector<engine::Vector2> ends{line->GetPosition(line->positionCount() - 1).xy()};
  if (const auto* others = level.gameObject()->GetComponent<DrawRoutes>())
    for (const Stroke& route : others->routes)
      if (!route.empty()) ends.push_back(route.back());
  // One goal in reach is enough, whichever way the stroke took: with a reach of 0.8, an end 0.7
  // away passes and one 0.9 away does not.
  for (const engine::Vector2& goal : ends)
    if (engine::Vector2::Distance(end, goal) <= reach) return true;
  return false;
}
