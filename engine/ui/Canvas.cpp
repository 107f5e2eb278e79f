/*
 * Works out where a canvas stands among nested canvases and fits root canvases to the screen. Each
 * query walks up through parentCanvas and nothing is cached, so moving a canvas under another
 * takes effect at the next call. Layout goes through PlaceAsRoot on awake, on enable and when the
 * screen size changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {
const bool kRegistered = RegisterComponent<Canvas>("Canvas");
}

Canvas* Canvas::parentCanvas() const {
  const GameObject* g = gameObject();
  const GameObject* parent = g ? g->parentObject() : nullptr;
  // The search starts at the parent object, so a canvas does not find itself and rootCanvas moves
  // up at each step.
  return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  Canvas* c = const_cast<Canvas*>(this);
  while (Canvas* p = c->parentCanvas()) c = p;
  return c;
}

int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  // Stops at the nearest canvas that overrides, or at the root, whose order counts even without
  // the flag: a plain canvas under a root of order 5 draws with 5.
  while (!c->overrideSorting) {
    const Canvas* p = c->parentCanvas();
    if (!p) break;
    c = p;
  }
  return c->sortingOrder;
}

bool Canvas::TakesPointer() const {
  for (const Canvas* c = this; c; c = c->parentCanvas())
    if (!c->raycaster || !c->isActiveAndEnabled()) return false;
  return true;
}

void Canvas::PlaceAsRoot() {
  RectTransform* rt = rectTransform();
  if (!rt) {
    Log::Error("Canvas on " + gameObject()->Path() +
               ": needs a RectTransform (a UI object); it is not laid out");
    return;
  }
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = Screen::CanvasSize();
  rt->SetLocalRotation(0);
  const float s = 1 / Screen::kUnitsPerWorldUnit;
  rt->SetLocalScale({s, s, s});
  rt->SetPosition({0, 0, 0});
}

void Canvas::Awake() {
  if (isRootCanvas()) PlaceAsRoot();
}

void Canvas::OnEnable() {
  if (isRootCanvas()) PlaceAsRoot();
}

void Canvas::AnimationUpdate() {
  if (!isRootCanvas()) return;
  const RectTransform* rt = rectTransform();
  // A missing RectTransform is passed over here, so PlaceAsRoot does not log its error every
  // frame.
  if (rt && !(rt->sizeDelta == Screen::CanvasSize())) PlaceAsRoot();
}

void Canvas::Fields(FieldVisitor& v) {
  v.Field("overrideSorting", overrideSorting);
  v.Field("sortingOrder", sortingOrder);
  v.Field("raycaster", raycaster);
}

}  // namespace engine
