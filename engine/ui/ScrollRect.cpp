/*
 * Turns one finger's vertical movement into the y of the content's anchoredPosition, the one place
 * the scroll offset is kept. Update follows the finger and ends in SetOffset, which clamps the
 * offset, notes in atEnd_ whether the list is at its end, and has CullChildren switch the rows on
 * or off. Touches and corners are compared in world units but offsets are canvas units, so
 * differences go through UnitsPerWorld first. With no content the offset reads as 0 and SetOffset
 * does nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
const bool kRegistered = RegisterComponent<ScrollRect>("ScrollRect");

// Canvas units from the end that still count as at the end.
constexpr float kAtEndSlack = 0.5f;

float WorldHeight(const RectTransform& rt) {
  Vector2 c[4];
  rt.GetWorldCorners(c);
  return c[1].y - c[0].y;
}

// Bottom and top of a rectangle in world units.
void WorldSpan(const RectTransform& rt, float& bottom, float& top) {
  Vector2 c[4];
  rt.GetWorldCorners(c);
  bottom = std::min(c[0].y, c[1].y);
  top = std::max(c[0].y, c[1].y);
}

// An object counts as below itself, so a hit on the viewport's own graphic is accepted too.
bool IsBelow(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o; o = o->parentObject())
    if (o == &ancestor) return true;
  return false;
}
}  // namespace

void ScrollRect::Fields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("dragSlop", dragSlop);  // canvas units
}

// A view 800 canvas units high that spans 4 world units gives 200. A flat or upside-down view
// gives 1, which avoids a division by zero or a negative scale.
float ScrollRect::UnitsPerWorld() const {
  const RectTransform* view = gameObject()->rectTransform();
  if (!view) return 1;
  const float world = WorldHeight(*view);
  return world > 1e-6f ? view->rect().height / world : 1;
}

float ScrollRect::Offset() const {
  const RectTransform* c = content.Get();
  return c ? c->anchoredPosition.y : 0;
}

float ScrollRect::MaxOffset() const {
  const RectTransform* c = content.Get();
  const RectTransform* view = gameObject()->rectTransform();
  if (!c || !view) return 0;
  // Content 1200 high in a view of 800 scrolls 400; shorter content gives 0, which keeps the clamp
  // range in SetOffset valid.
  return std::max(0.f, c->rect().height - view->rect().height);
}

void ScrollRect::SetOffset(float offset) {
  RectTransform* c = content.Get();
  if (!c) return;
  const float end = MaxOffset();
  c->anchoredPosition.y = std::clamp(offset, 0.f, end);
  // With nothing to scroll this is false, so a short list that later outgrows its view stays at
  // the top.
  atEnd_ = end > 0 && c->anchoredPosition.y >= end - kAtEndSlack;
  CullChildren();
}

// The top edge is tested first, so a child that sticks out at both ends is lined up by its top. At
// 200 units per world unit, a child reaching 0.5 below the view adds 100 to the offset.
void ScrollRect::ScrollIntoView(const RectTransform& child) {
  const RectTransform* view = gameObject()->rectTransform();
  if (!view) return;
  float viewBottom = 0, viewTop = 0, bottom = 0, top = 0;
  WorldSpan(*view, viewBottom, viewTop);
  WorldSpan(child, bottom, top);
  const float k = UnitsPerWorld();
  // Scrolling down (a larger offset) moves the content up.
  if (top > viewTop)
    SetOffset(Offset() - (top - viewTop) * k);
  else if (bottom < viewBottom)
    SetOffset(Offset() + (viewBottom - bottom) * k);
}

bool ScrollRect::ContainsScreenPoint(Vector2 screen) const {
  const RectTransform* view = gameObject()->rectTransform();
  if (!view) return false;
  const Vector2 world = EventSystem::ScreenToWorld(screen);
  Vector2 c[4];
  view->GetWorldCorners(c);
  const float minX = std::min(c[0].x, c[2].x), maxX = std::max(c[0].x, c[2].x);
  const float minY = std::min(c[0].y, c[1].y), maxY = std::max(c[0].y, c[1].y);
  if (world.x < minX || world.x > maxX || world.y < minY || world.y > maxY) return false;
  // Whatever draws above the list at that spot (a header, a popup) keeps the finger.
  const Graphic* hit = EventSystem::RaycastScreen(screen);
  return !hit || IsBelow(*hit->gameObject(), *gameObject());
}

// Needs dragFinger_ still set; buttons held by other fingers keep their press.
void ScrollRect::CancelButtonPresses() {
  RectTransform* c = content.Get();
  if (!c) return;
  for (Button* b : c->gameObject()->GetComponentsInChildren<Button>())
    if (b->pressedFinger() == dragFinger_) b->CancelPress();
}

void ScrollRect::CullChildren() {
  RectTransform* c = content.Get();
  const RectTransform* view = gameObject()->rectTransform();
  if (!c || !view) return;
  float viewBottom = 0, viewTop = 0;
  WorldSpan(*view, viewBottom, viewTop);
  for (const auto& child : c->gameObject()->children()) {
    const RectTransform* rt = child->rectTransform();
    if (!rt) continue;
    float bottom = 0, top = 0;
    WorldSpan(*rt, bottom, top);
    const bool visible = top > viewBottom && bottom < viewTop;
    // The flag is decided anew on every Update, so a row switched off elsewhere comes back while
    // it is in view.
    if (child->activeSelf() != visible) child->SetActive(visible);
  }
}

void ScrollRect::Update() {
  if (dragFinger_ >= 0) {
    Touch t;
    if (!Input::FindTouch(dragFinger_, t) || t.phase == TouchPhase::Canceled) {
      dragFinger_ = -1;
      dragging_ = false;
    } else {
      // Measured from where the touch began, not from the last frame: a finger 100 units past an
      // end must come back 100 before the list moves again.
      const float moved = (EventSystem::ScreenToWorld(t.position).y - startWorldY_) * UnitsPerWorld();
      if (!dragging_ && std::fabs(moved) > dragSlop) {
        dragging_ = true;
        CancelButtonPresses();
      }
      if (dragging_) SetOffset(startOffset_ + moved);
      // Checked after SetOffset, so the movement of the finger's last frame still counts.
      if (t.phase == TouchPhase::Ended) {
        dragFinger_ = -1;
        dragging_ = false;
      }
    }
  }
  // Not an else: a new touch can take over in the same frame the old one ended.
  if (dragFinger_ < 0) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.phase != TouchPhase::Began || !ContainsScreenPoint(t.position)) continue;
      dragFinger_ = t.fingerId;
      dragging_ = false;
      startOffset_ = Offset();
      startWorldY_ = EventSystem::ScreenToWorld(t.position).y;
      break;
    }
  }
  // Keeps the cull right when the list's size changes under it (new items,
  // a new window shape); a list left at its end stays at its end, so its
  // last row does not slip below a viewport that got shorter.
  SetOffset(atEnd_ && !dragging_ ? MaxOffset() : Offset());
}

void ScrollRect::OnDisable() {
  dragFinger_ = -1;
  dragging_ = false;
}

}  // namespace engine
