#pragma once
// The picture name shown by an object, whatever draws it (a world sprite or
// a canvas image), so animations can swap pictures without knowing which.
#include <string>

namespace engine {

class GameObject;

// "" when the object draws no named picture.
std::string SpriteNameOf(const GameObject& object);
// False when the object has nothing that shows a named picture.
bool SetSpriteOf(GameObject& object, const std::string& sprite);

}  // namespace engine
