/*
 * Draws a named sprite as a quad laid out by the object's transform, with size, pivot, colour and
 * flips taken from the public fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {
const bool kRegistered = RegisterComponent<SpriteRenderer>("SpriteRenderer");
}

Sprite SpriteRenderer::GetSprite() const {
  if (sprite.empty()) return {};
  // The cache is refreshed when `sprite` no longer matches the held name, so the field can be
  // changed at any time; an unset result is looked up again on each call.
  if (!cached_.IsSet() || cached_.name() != sprite) cached_ = Sprite::Get(sprite);
  return cached_;
}

Vector2 SpriteRenderer::DrawSize() const {
  if (!size.IsZero()) return size;
  // Canvas units to world units: 256 / 128 = 2.
  return GetSprite().nativeSize() / Screen::kUnitsPerWorldUnit;
}

void SpriteRenderer::Draw(Graphics& g) {
  const Sprite s = GetSprite();
  if (!s.IsSet() || !transform()) return;
  SpriteDraw d;
  d.sprite = s;
  d.quad = Quad::FromTransform(*transform(), DrawSize(), pivot);
  d.color = color;
  d.flipX = flipX;
  d.flipY = flipY;
  g.DrawSprite(d);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("sortingOrder", sortingOrder);
  v.Field("flipX", flipX);
  v.Field("flipY", flipY);
  v.Field("size", size);    // world units; [0, 0] for the native size
  v.Field("pivot", pivot);  // 0..1
}

}  // namespace engine
