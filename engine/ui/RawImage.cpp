/*
 * Draws a texture over the component's rectangle by one of two paths: the whole texture goes out
 * as a sprite, a part of it as two triangles with their own texture coordinates. Nothing is drawn
 * without a texture, without a quad or at zero alpha.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<RawImage>("RawImage");

bool IsWholeTexture(const Rect& r) { return r.x == 0 && r.y == 0 && r.width == 1 && r.height == 1; }

}  // namespace

void RawImage::Draw(Graphics& g) {
  if (!texture) return;
  Quad quad;
  if (!RectQuad(quad)) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  if (IsWholeTexture(uvRect)) {
    SpriteDraw d;
    d.texture = texture;
    d.quad = quad;
    d.color = c;
    g.DrawSprite(d);
    return;
  }
  // A part of the texture: its uv rectangle counts from the lower-left,
  // texture coordinates from the top row.
  auto vertex = [&](int corner, float u, float v) {
    // With uvRect (0, 0.5, 1, 0.5), the upper half, v = 0 gives 1 - 0.5 = 0.5 and v = 1 gives 1 -
    // 1 = 0, the top row.
    return Vertex{quad.corners[corner], c, {uvRect.x + u * uvRect.width, 1 - (uvRect.y + v * uvRect.height)}};
  };
  const Vertex bl = vertex(0, 0, 0), tl = vertex(1, 0, 1), tr = vertex(2, 1, 1), br = vertex(3, 1, 0);
  g.DrawTriangles({bl, tl, tr, bl, tr, br}, texture.get());
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Struct("uvRect", [this](FieldVisitor& fv) {
    fv.Field("x", uvRect.x);
    fv.Field("y", uvRect.y);
    fv.Field("width", uvRect.width);
    fv.Field("height", uvRect.height);
  });
}

}  // namespace engine
