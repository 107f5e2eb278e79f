#pragma once
// What a frame draws, worked out from the scene: the cameras that render
// into textures, and for each camera the active drawables on its layers in
// draw order (sorting order, then hierarchy order).
#include <vector>

namespace engine {

class Camera;
class Drawable;
class Scene;

// Active, enabled drawables of the scene that camera draws (every layer when
// camera is null), lowest SortingOrder first; ties keep hierarchy order.
std::vector<Drawable*> CollectDrawables(const Scene& scene, const Camera* camera);
// Active cameras with a target texture, lowest depth first.
std::vector<Camera*> TextureCameras();

}  // namespace engine
