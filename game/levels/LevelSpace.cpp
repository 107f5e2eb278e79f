/*
 * Converts between level and world units through the level root's position and scale, and measures
 * the picture card in world units. Both conversions divide or multiply by the same Scale, so they
 * undo each other.
 */
#include "game/levels/LevelSpace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Quad.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"

namespace LevelSpace {

float Scale(const BaseLevelController& level) {
  const float s = level.transform()->localScale().x;
  // A zero, negative, tiny or non-finite scale becomes 1, which keeps the division in ToLevel
  // defined.
  return std::isfinite(s) && s > 1e-4f ? s : 1.f;
}

float LiveScale() {
  const BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  return level ? Scale(*level) : 1.f;
}

engine::Vector2 ToWorld(const BaseLevelController& level, engine::Vector2 levelPoint) {
  // With the root at (100, 50) and scale 1.5, level point (10, 20) becomes (115, 80).
  return level.transform()->position().xy() + levelPoint * Scale(level);
}

engine::Vector2 ToLevel(const BaseLevelController& level, engine::Vector2 world) {
  return (world - level.transform()->position().xy()) / Scale(level);
}

const engine::GameObject* CardOf(const BaseLevelController& level) {
  // The deepest path is tried first, and the first match wins.
  for (const char* path : {"World/Picture/Card", "Picture/Card", "Card"})
    if (const engine::GameObject* card = level.gameObject()->Find(path)) return card;
  return nullptr;
}

bool CardWorldRect(const BaseLevelController& level, engine::Rect& out) {
  const engine::GameObject* card = CardOf(level);
  if (!card) return false;
  engine::Quad q;
  if (const auto* rect = card->rectTransform()) {
    rect->GetWorldCorners(q.corners);
  } else if (const auto* sprite = card->GetComponent<engine::SpriteRenderer>()) {
    q = engine::Quad::FromTransform(*card->transform(), sprite->DrawSize(), sprite->pivot);
  } else {
    return false;
  }
  // Taking the extremes of the corners gives an upright box even when the card is rotated or
  // mirrored.
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const engine::Vector2& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  // The rectangle is written even when it is too thin to count, so callers must check the result.
  return out.width > 1e-4f && out.height > 1e-4f;
}

}  // namespace LevelSpace
