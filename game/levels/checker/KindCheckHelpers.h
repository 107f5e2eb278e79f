#pragma once
// What the scan and move kinds' checker hooks share: the target colliders of
// a live level, free spots, and short descriptions for problem lines.
#include <string>
#include <vector>

#include "engine/core/Types.h"

class BaseLevelController;
namespace engine {
class Collider2D;
class CharacterAnimation;
class GameObject;
}  // namespace engine
struct CheckPart;
struct LevelCheck;

namespace KindChecks {

// Enabled colliders on "PassBox" or "PassPoint" below the level root.
std::vector<engine::Collider2D*> Targets(const BaseLevelController& level);
// Whether a target collider lies under the world point.
bool OverTarget(engine::Vector2 world);
// A point of the level's picture (within `radius` world units of the level
// root) under which no target lies, searched outwards from `near`; near
// itself when there is none.
engine::Vector2 FreeSpot(const BaseLevelController& level, engine::Vector2 near, float radius = 2.f);
// One problem per animation name the character lacks.
void RequireAnimations(LevelCheck& check, const engine::CharacterAnimation& anim,
                       const std::vector<std::string>& names);
std::string Describe(engine::Vector2 p);
// The point `margin` world units outside `bounds`, on the line from its
// centre towards `from`: where a near miss coming from `from` stops.
engine::Vector2 JustOutside(const engine::Rect& bounds, engine::Vector2 from, float margin);
// The stroke with a point at least every `step` world units.
std::vector<engine::Vector2> Densify(const std::vector<engine::Vector2>& stroke, float step);
// A part named `what "Name"` with the bounds of the object's collider (what
// the tools hit), else of its rectangle; false when it has neither.
bool PartOf(const engine::GameObject& object, const std::string& what, CheckPart& out);

}  // namespace KindChecks
