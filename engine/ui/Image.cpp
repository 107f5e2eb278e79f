/*
 * Draws a sprite, or a plain colour block when none is set, over the object's rectangle, whole or
 * partly filled. Draw asks DrawRect for the local area, turns it into a world quad and gets the
 * sprite from GetSprite, which looks it up again only when the name differs from the cached one.
 * With a sprite, the fill settings go to Graphics along with the quad; without one, they shape the
 * triangles built here.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/FillMesh.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<Image>("Image", {{"SetNativeSize", &Image::SetNativeSize}});

// Corners run bottom-left, top-left, top-right, bottom-right. Draw's colour block depends on that
// order, taking corner 1 as up and corner 3 as right.
Quad LocalRectToWorld(const Transform& t, const Rect& r) {
  const Affine2 m = t.LocalToWorld();
  Quad q;
  q.corners[0] = m.Apply({r.x, r.y});
  q.corners[1] = m.Apply({r.x, r.y + r.height});
  q.corners[2] = m.Apply({r.x + r.width, r.y + r.height});
  q.corners[3] = m.Apply({r.x + r.width, r.y});
  return q;
}

}  // namespace

Sprite Image::GetSprite() const {
  if (sprite.empty()) return {};
  if (!cached_.IsSet() || cached_.name() != sprite) cached_ = Sprite::Get(sprite);
  return cached_;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Sprite s = GetSprite();
  if (!rt || !s.IsSet()) {
    Log::Error("Image.SetNativeSize on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
               ": no sprite or no RectTransform; size kept");
    return;
  }
  rt->SetSize(s.nativeSize());
}

Rect Image::DrawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  const Vector2 native = GetSprite().nativeSize();
  // The size checks also keep the divisions below away from zero.
  if (!preserveAspect || native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  // The largest rectangle of the sprite's proportions that fits, centred.
  const float scale = std::min(r.width / native.x, r.height / native.y);
  // A 200x100 sprite in a 300x300 rectangle gets scale min(1.5, 3) = 1.5, so it is drawn 300x150
  // with 75 units free below and above.
  const float w = native.x * scale, h = native.y * scale;
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

void Image::Draw(Graphics& g) {
  const Transform* t = transform();
  if (!t || !rectTransform()) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const Quad quad = LocalRectToWorld(*t, DrawRect());
  const float amount = std::clamp(fillAmount, 0.f, 1.f);
  const Sprite s = GetSprite();
  if (s.IsSet()) {
    SpriteDraw d;
    d.sprite = s;
    d.quad = quad;
    d.color = c;
    d.fillMethod = fillMethod;
    d.fillOrigin = fillOrigin;
    d.fillAmount = amount;
    d.fillClockwise = fillClockwise;
    g.DrawSprite(d);
    return;
  }
  // No sprite: a block of plain colour, filled the same way.
  const std::vector<Vector2> unit = FillTriangles(fillMethod, fillOrigin, amount, fillClockwise);
  if (unit.empty()) return;
  const Vector2 origin = quad.corners[0];
  const Vector2 up = quad.corners[1] - origin, right = quad.corners[3] - origin;
  std::vector<Vertex> vertices;
  vertices.reserve(unit.size());
  // Each uv is a fraction of the quad's two edges, so (0.5, 1) lands in the middle of the top
  // edge, even when the quad is rotated.
  for (const Vector2& uv : unit) vertices.push_back({origin + right * uv.x + up * uv.y, c, uv});
  g.DrawTriangles(vertices);
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite);
  v.Field("fillMethod", fillMethod);  // 0 none, 1 horizontal, 2 vertical, 3 radial 360
  v.Field("fillOrigin", fillOrigin);  // 0 bottom, 1 right, 2 top, 3 left
  v.Field("fillAmount", fillAmount);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
