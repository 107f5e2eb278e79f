#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad (either winding), edges included. A quad squashed to
// a line or a point contains nothing.
bool QuadContains(const Vector2 c[4], Vector2 p) {
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const float side = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
    if (side == 0) continue;
    if (sign == 0)
      sign = side;
    else if ((side > 0) != (sign > 0))
      return false;
  }
  return sign != 0;
}

}  // namespace

Canvas* Graphic::canvas() const {
  return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Color Graphic::DrawColor() const {
  Color c = color * tint_;
  if (gameObject()) c.a *= CanvasGroup::AlphaAt(*gameObject());
  return c;
}

bool Graphic::ContainsWorldPoint(Vector2 world) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return QuadContains(corners, world);
}

bool Graphic::IsRaycastable() const {
  if (!raycastTarget || !isActiveAndEnabled() || IsDestroyed()) return false;
  const Canvas* c = canvas();
  if (!c || !c->TakesPointer()) return false;
  return CanvasGroup::BlocksRaycastsAt(*gameObject());
}

int Graphic::SortingOrder() const {
  // Frame 0 is a scene that is not being stepped (a test building objects):
  // never trust the cache there.
  if (sortingFrame_ != Time::frameCount || Time::frameCount == 0) {
    const Canvas* c = canvas();
    sortingOrder_ = c ? c->EffectiveSortingOrder() : 0;
    sortingFrame_ = Time::frameCount;
  }
  return sortingOrder_;
}

bool Graphic::RectQuad(Quad& out) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  rt->GetWorldCorners(out.corners);
  return true;
}

void Graphic::Fields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
