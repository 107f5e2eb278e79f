/*
 * Combines the canvas groups on an object and its ancestors into one answer per question.
 * ForEachGroup does the walk, and each query starts from the value that changes nothing, so an
 * object with no groups is opaque, interactable and blocks raycasts.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<CanvasGroup>("CanvasGroup");

template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const GameObject* g = &object; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
        fn(*group);
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  float a = 1;
  // Two groups at 0.5 give 0.25. Each alpha is clamped first, so a 2 cannot brighten a faded
  // parent.
  ForEachGroup(object, [&a](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.f, 1.f); });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool ok = true;
  // One locked group is enough; a group further down cannot unlock it.
  ForEachGroup(object, [&ok](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&ok](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Fields(FieldVisitor& v) {
  v.Field("alpha", alpha);
  v.Field("interactable", interactable);
  v.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
