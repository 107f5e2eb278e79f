/*
 * Works out what to draw and in which order. CollectDrawables takes the cached hierarchy walk from
 * Drawables, drops entries that are dead, disabled or on other layers, and sorts the rest. The
 * cache is right only while every change to the tree, its components or their active state moves
 * gHierarchyChanges on; enabled, layer and sorting order are read afresh on each call.
 */
#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

// Every drawable under active, live objects of one scene in hierarchy order,
// with the slot that says it is still there. Walked afresh only when the
// hierarchy changed, so a frame costs no tree walk and no dynamic_cast.
struct DrawableList {
  const Scene* scene = nullptr;
  uint64_t changes = ~uint64_t{0};
  struct Entry {
    Drawable* drawable;
    uint32_t index;
    uint32_t generation;
  };
  std::vector<Entry> entries;
};

void Collect(const GameObject& g, std::vector<DrawableList::Entry>& out) {
  // An inactive or destroyed object hides its whole subtree, so the walk stops here.
  if (!g.activeSelf() || g.IsDestroyed()) return;
  for (const auto& c : g.components())
    if (auto* d = dynamic_cast<Drawable*>(c.get())) out.push_back({d, d->SlotIndex(), d->SlotGeneration()});
  for (const auto& child : g.children()) Collect(*child, out);
}

const DrawableList& Drawables(const Scene& scene) {
  // One list serves all callers: asking for another scene walks that scene and replaces the
  // contents, also for anyone still holding the reference.
  static DrawableList list;
  if (list.scene != &scene || list.changes != detail::gHierarchyChanges) {
    list.scene = &scene;
    list.changes = detail::gHierarchyChanges;
    list.entries.clear();
    for (const auto& root : scene.roots()) Collect(*root, list.entries);
  }
  return list;
}

}  // namespace

std::vector<Drawable*> CollectDrawables(const Scene& scene, const Camera* camera) {
  std::vector<std::pair<int, Drawable*>> keyed;
  for (const DrawableList::Entry& e : Drawables(scene).entries) {
    // The pointer may outlive its drawable, so the slot has to confirm it before anything is read
    // through it.
    if (e.generation == 0 || detail::LookupSlot(e.index, e.generation) != e.drawable) continue;
    Drawable* d = e.drawable;
    if (!d->enabled() || (camera && !camera->DrawsLayer(d->gameObject()->layer))) continue;
    keyed.emplace_back(d->SortingOrder(), d);
  }
  // Stability keeps hierarchy order among equals: A, B, C with orders 1, 0, 1 come out as B, A, C.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Drawable*> out;
  out.reserve(keyed.size());
  for (const auto& [order, d] : keyed) out.push_back(d);
  return out;
}

std::vector<Camera*> TextureCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Camera::all())
    if (c->targetTexture && c->IsLive()) out.push_back(c);
  // Cameras of equal depth stay in the order of Camera::all().
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace engine
