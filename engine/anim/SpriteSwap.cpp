/*
 * Reads or writes the sprite name on the first drawing component found, tried in the order Image,
 * SpriteRenderer, MaskedImage. Both functions need the same order, or an object with two of these
 * would be read from one and written to the other.
 */
#include "engine/anim/SpriteSwap.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaskedImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

std::string SpriteNameOf(const GameObject& object) {
  if (const auto* image = object.GetComponent<Image>()) return image->sprite;
  if (const auto* renderer = object.GetComponent<SpriteRenderer>()) return renderer->sprite;
  if (const auto* masked = object.GetComponent<MaskedImage>()) return masked->sprite;
  return {};
}

bool SetSpriteOf(GameObject& object, const std::string& sprite) {
  if (auto* image = object.GetComponent<Image>()) {
    image->sprite = sprite;
    return true;
  }
  if (auto* renderer = object.GetComponent<SpriteRenderer>()) {
    renderer->sprite = sprite;
    return true;
  }
  if (auto* masked = object.GetComponent<MaskedImage>()) {
    masked->sprite = sprite;
    return true;
  }
  return false;
}

}  // namespace engine
