#pragma once
// DrawReactions: the wrong ways a draw level answers with a little scene of
// its own. A reaction names a picture object ("on": the sleeping cat, the
// busy road); a failed stroke that entered its drawn area plays that
// reaction in place of the plain red flash. The first object the stroke
// entered, in the order it was drawn, decides.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/kinds/LevelKind.h"

class BaseLevelController;
struct Reaction;

namespace DrawReactions {

// The reaction whose object the stroke (world units) enters first; -1:
// none. Long steps between the stroke's points are walked in short ones, so
// a quick stroke cannot jump over a small object.
int Match(const BaseLevelController& level, const std::vector<engine::Vector2>& stroke);
// Plays the reaction a failed stroke earned; false when it earned none and
// the plain failure answers it.
bool Answer(BaseLevelController& level, const std::vector<engine::Vector2>& stroke);
// The checker's wrong attempt for a reaction: a straight stroke from the
// start of the hint line into the middle of the reaction's object.
std::optional<CheckGesture> Attempt(const BaseLevelController& level, const Reaction& reaction,
                                    std::string& problem);

}  // namespace DrawReactions
