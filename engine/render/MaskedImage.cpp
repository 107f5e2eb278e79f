/*
 * Draws a sprite through a mask texture stretched over the view, or plainly when there is no mask
 * to apply. Draw refreshes the cached sprite, works out the quad from the rect corners or the
 * size, then asks FindMaskTexture which texture to use. That lookup runs on each draw that gets
 * past the early return, so a mask that appears later is picked up without any notice.
 */
#include "engine/render/MaskedImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<MaskedImage>("MaskedImage");

// Gives the first texture found in component order. self is skipped so that a picture cannot serve
// as its own mask.
std::shared_ptr<Texture> TextureOn(const GameObject& g, const Drawable* self) {
  for (const auto& c : g.components())
    if (auto* d = dynamic_cast<const Drawable*>(c.get()); d && d != self)
      if (auto t = d->MainTexture()) return t;
  return nullptr;
}

}  // namespace

std::shared_ptr<Texture> MaskedImage::FindMaskTexture() const {
  if (maskTexture_) return maskTexture_;
  // A live mask object settles the search: if it shows no texture the result is null, and the
  // parents are not tried.
  if (GameObject* m = mask.Get()) return TextureOn(*m, this);
  for (const GameObject* g = gameObject(); g; g = g->parentObject())
    if (auto t = TextureOn(*g, this)) return t;
  return nullptr;
}

void MaskedImage::Draw(Graphics& g) {
  if (sprite.empty() || !transform()) return;
  // Looks the sprite up again only when the name has changed since the last draw.
  if (!cached_.IsSet() || cached_.name() != sprite) cached_ = Sprite::Get(sprite);
  SpriteDraw d;
  d.sprite = cached_;
  d.color = color;
  if (const RectTransform* rt = rectTransform()) {
    Vector2 c[4];
    rt->GetWorldCorners(c);
    for (int i = 0; i < 4; ++i) d.quad.corners[i] = c[i];
  } else {
    // A zero size means native: canvas units divided by kUnitsPerWorldUnit give world units.
    const Vector2 worldSize = size.IsZero() ? cached_.nativeSize() / Screen::kUnitsPerWorldUnit : size;
    d.quad = Quad::FromTransform(*transform(), worldSize);
  }
  const std::shared_ptr<Texture> maskTexture = FindMaskTexture();
  if (!maskTexture || mode == MaskMode::None) {
    g.DrawSprite(d);
    return;
  }
  g.DrawMasked(d, *maskTexture, g.ViewQuad(), mode);
}

void MaskedImage::Fields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("mode", mode);  // 0 none, 1 hidden under strokes, 2 shown only under strokes
  v.Field("size", size);  // world units, plain transforms only
  v.Field("sortingOrder", sortingOrder);
  v.Field("mask", mask);  // "#path" of the raw image that shows the mask texture
}

}  // namespace engine
