#include "engine/render/RenderPass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

void Collect(const GameObject& g, const Camera* camera, std::vector<Drawable*>& out) {
  if (!g.activeSelf() || g.IsDestroyed()) return;
  if (!camera || camera->DrawsLayer(g.layer)) {
    for (const auto& c : g.components())
      if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->enabled()) out.push_back(d);
  }
  for (const auto& child : g.children()) Collect(*child, camera, out);
}

}  // namespace

std::vector<Drawable*> CollectDrawables(const Scene& scene, const Camera* camera) {
  std::vector<Drawable*> out;
  for (const auto& root : scene.roots()) Collect(*root, camera, out);
  std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  return out;
}

std::vector<Camera*> TextureCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Camera::all())
    if (c->targetTexture && c->IsLive()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace engine
