#pragma once
// EraseReactions: an erase level's answers to a rub in the wrong place. A
// failed stroke that rubbed over a picture object one of the level's
// reactions names (the box, when the answer is the sky) plays that reaction
// instead of the plain cue.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/kinds/LevelKind.h"

class BaseLevelController;
struct Reaction;

namespace EraseReactions {

// The reaction whose object the stroke rubbed over most, measured along the
// stroke (so a quick rub counts like a slow one); on a tie the one listed
// first. -1 when the stroke touched none (or the level has no reactions).
int MatchRub(const BaseLevelController& level, const std::vector<engine::Vector2>& stroke);

// The level checker's wrong attempt for a reaction: a short rub to and fro
// across the middle of its object. nullopt, with `problem` set, when the
// reaction names no object that shows.
std::optional<CheckGesture> RubGesture(const BaseLevelController& level, const Reaction& reaction,
                                       std::string& problem);

}  // namespace EraseReactions
