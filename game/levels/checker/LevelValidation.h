#pragma once
// The level checker's data checks: the ones every level gets (question,
// solution on screen, colliders on layers some tool tests, the tutorial
// levels' kinds) and small probes the kinds' own checks build on.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/kinds/LevelKind.h"

namespace engine {
class CharacterAnimation;
class Collider2D;
}  // namespace engine

namespace levelcheck {

// Checks every level gets before its kind's own; adds to check.problems.
void ValidateCommon(LevelCheck& check, const LevelKind* kind, const std::vector<CheckGesture>& solution);

// Where the level shows on the screen as it is now: its picture card must
// lie inside the window, above the banner strip and clear of the question,
// the bar and the buttons, and every part the kind names (kind->parts) must
// lie inside the card. Adds to check.problems.
void ValidatePlacement(LevelCheck& check, const LevelKind* kind);

// Every collider of the level, active or not.
std::vector<engine::Collider2D*> CollidersOf(const BaseLevelController& level);
bool AnyOnLayer(const std::vector<engine::Collider2D*>& colliders, int layer);
// The named animations exist and every key track is sound; unset Anim passes.
void ValidateAnim(const engine::CharacterAnimation* anim, std::initializer_list<const char*> names,
                  LevelCheck& check);
// A point near `near`, at least 0.6 units from it, whose circle of `radius`
// touches nothing on `mask`, inside the view; `near` itself when there is none.
engine::Vector2 FreePointNear(engine::Vector2 near, float radius, int mask);
// "1.5", "(0.3, -2)": numbers as the problem lines write them.
std::string Fmt(float v);
std::string Fmt(engine::Vector2 p);

// Farthest a gesture point may be from the centre of the view, world units.
inline constexpr float kViewHalfWidth = 2.8125f;
inline constexpr float kViewHalfHeight = 5.f;

}  // namespace levelcheck
