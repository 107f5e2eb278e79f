/*
 * Ties strokes that failed on a draw level to the level's reactions. Match walks a stroke in short
 * steps and returns the index of the first reaction hit, and Answer plays that index or reports
 * that there is none. Attempt goes the other way and builds a stroke for a given reaction, filling
 * the problem text when it cannot.
 */
#include "game/kinds/draw/DrawReactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"

namespace {

using engine::Vector2;

// Longest step between two tested points of a stroke, world units: well
// under the smallest object a reaction should name.
constexpr float kStep = 0.05f;

}  // namespace

namespace DrawReactions {

int Match(const BaseLevelController& level, const std::vector<Vector2>& stroke) {
  if (stroke.empty() || !Reactions::Of(level)) return -1;
  // The loop below tests each segment from its first step on, never its start, so the landing
  // point needs this test of its own. A stroke of one point is judged by it alone.
  if (const int first = Reactions::MatchOn(level, stroke.front()); first >= 0) return first;
  for (size_t i = 1; i < stroke.size(); ++i) {
    const Vector2 a = stroke[i - 1];
    const Vector2 b = stroke[i];
    // Rounding up keeps every step within kStep: 0.12 units give 3 steps of 0.04. The minimum of 1
    // still tests a point that repeats the one before.
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / kStep)));
    for (int k = 1; k <= steps; ++k)
      if (const int r = Reactions::MatchOn(level, a + (b - a) * (static_cast<float>(k) / steps)); r >= 0)
        return r;
  }
  return -1;
}

bool Answer(BaseLevelController& level, const std::vector<Vector2>& stroke) {
  const int reaction = Match(level, stroke);
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  return reaction >= 0 && PlayReaction(level, static_cast<size_t>(reaction));
}

std::optional<CheckGesture> Attempt(const BaseLevelController& level, const Reaction& reaction,
                                    std::string& problem) {
  const engine::GameObject* object = Reactions::Named(level, reaction.on);
  engine::Rect bounds;
  if (!object || !Payoff::DrawnBounds(*object, bounds)) {
    problem = reaction.on.empty() ? "a draw reaction names the object a stroke enters (\"on\")"
                                  : "no object \"" + reaction.on + "\" shows";
    return std::nullopt;
  }
  const auto* draw = dynamic_cast<const DrawLevelController*>(&level);
  const std::vector<Vector2> path = draw ? draw->HintPathWorld() : std::vector<Vector2>{};
  if (path.empty()) {
    problem = "no hint line to start a stroke from";
    return std::nullopt;
  }
  return CheckGesture{.points = {path.front(), bounds.Center()},
                      .what = "a stroke from the start into " + reaction.on};
}

}  // namespace DrawReactions
