/*
 * Links rubs to a level's reactions in both directions: MatchRub samples a played stroke and picks
 * the reaction whose object took the most samples, while RubGesture builds a stroke over a given
 * reaction's object for the level checker.
 */
#include "game/kinds/erase/EraseReactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/erase/EraserTool.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSpace.h"

namespace EraseReactions {

using engine::Vector2;

int MatchRub(const BaseLevelController& level, const std::vector<Vector2>& stroke) {
  const LevelReactions* all = Reactions::Of(level);
  if (!all || all->reactions.empty() || stroke.empty()) return -1;
  std::vector<int> hits(all->reactions.size(), 0);
  const auto count = [&](Vector2 at) {
    const int i = Reactions::MatchOn(level, at);
    if (i >= 0 && static_cast<size_t>(i) < hits.size()) ++hits[static_cast<size_t>(i)];
  };
  // Samples half an eraser circle apart, so what counts is the length of
  // the rub over each object, not how many frames the finger took.
  const float step = std::max(EraserTool::kCircleRadius * LevelSpace::Scale(level) / 2, 1e-3f);
  // The start is counted here because each segment below begins at s = 1, so shared corners are
  // not counted twice and a one-point stroke still gets a sample.
  count(stroke.front());
  for (size_t i = 1; i < stroke.size(); ++i) {
    const Vector2 from = stroke[i - 1], to = stroke[i];
    // At scale 1 the step is 0.1, so a 0.25 segment rounds up to 3 samples, the last exactly on
    // its end; a repeated point adds none.
    const int steps = static_cast<int>(std::ceil(Vector2::Distance(from, to) / step));
    for (int s = 1; s <= steps; ++s) count(from + (to - from) * (static_cast<float>(s) / steps));
  }
  // max_element returns the first of equal maxima: hits of 2, 5, 5 give index 1.
  const auto best = std::max_element(hits.begin(), hits.end());
  return *best > 0 ? static_cast<int>(best - hits.begin()) : -1;
}

std::optional<CheckGesture> RubGesture(const BaseLevelController& level, const Reaction& reaction,
                                       std::string& problem) {
  if (reaction.on.empty()) {
    problem = "an erase reaction names the object to rub over with \"on\"";
    return std::nullopt;
  }
  const engine::GameObject* object = Reactions::Named(level, reaction.on);
  engine::Rect bounds;
  if (!object || !object->activeInHierarchy() || !Payoff::DrawnBounds(*object, bounds)) {
    problem = "no object \"" + reaction.on + "\" shows to rub over";
    return std::nullopt;
  }
  const Vector2 c = bounds.Center();
  // The rub spans the middle 60% of the width and 30% of the height: a 2 by 1 object gives dx 0.6
  // and dy 0.15.
  const float dx = bounds.width * 0.3f, dy = bounds.height * 0.15f;
  return CheckGesture{
      .points = {c + Vector2{-dx, dy}, c + Vector2{dx, 0}, c + Vector2{-dx, 0}, c + Vector2{dx, -dy}},
      .what = "a rub over " + reaction.on};
}

}  // namespace EraseReactions
