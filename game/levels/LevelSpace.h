#pragma once
// LevelSpace: a level's own units on a screen of any shape. The gameplay
// screen scales a level's root uniformly so its picture fills the window
// (game/screens/PictureFit.h); everything below the root keeps its numbers.
// Level units are world units of the level as it is laid out for 720x1280,
// measured from the level root: a stroke length, a lens lift, a stored
// solution point. Tools and the level checker measure through these
// functions, so a stored number means the same on a tablet and a tall phone.
#include "engine/core/Types.h"

class BaseLevelController;
namespace engine {
class GameObject;
}

namespace LevelSpace {

// How much larger than laid out the level is shown (1: its own size).
float Scale(const BaseLevelController& level);
// The same for the level being played; 1 when there is none.
float LiveScale();
// Level units <-> world units.
engine::Vector2 ToWorld(const BaseLevelController& level, engine::Vector2 levelPoint);
engine::Vector2 ToLevel(const BaseLevelController& level, engine::Vector2 world);

// The picture card: the object named "Card" in World/Picture, in Picture or
// at the root (the kinds' templates put it there); nullptr when there is none.
const engine::GameObject* CardOf(const BaseLevelController& level);
// The card's bounds in world units; false when the level has no card with a
// size (a sprite or a rectangle).
bool CardWorldRect(const BaseLevelController& level, engine::Rect& out);

}  // namespace LevelSpace
