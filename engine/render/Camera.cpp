/*
 * Keeps a list of all constructed cameras and converts between screen pixels and world units.
 * Constructors and destructors maintain the list, and main() searches it for the first live camera
 * without a target texture. Both conversions share TargetSize, PixelsPerUnit and ViewCentre, so
 * they stay inverses of each other only while they use the same terms.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

// The list of live cameras. Cameras still held by the scene at exit may be
// freed after the list, so the list marks when it is gone.
bool gListGone = false;
struct CameraList {
  std::vector<Camera*> cameras;
  ~CameraList() { gListGone = true; }
};

// A function-local static is built on first use, so a camera created during static initialisation
// still finds the list ready.
std::vector<Camera*>& Cameras() {
  static CameraList list;
  return list.cameras;
}

const bool kRegistered = RegisterComponent<Camera>("Camera");

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  if (gListGone) return;
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Creation order decides between several candidates; depth plays no part.
Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (!c->targetTexture && c->IsLive()) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::all() { return Cameras(); }

bool Camera::IsLive() const {
  // Templates kept by Resources are detached: they belong to no scene.
  return gameObject() && gameObject()->scene() && !gameObject()->IsDestroyed() && isActiveAndEnabled();
}

// On the screen, the banner's strip is taken off the height, so the view is centred in what
// remains.
void Camera::TargetSize(int& w, int& h) const {
  if (targetTexture) {
    w = targetTexture->width();
    h = targetTexture->height();
  } else {
    w = Screen::width;
    h = Screen::height - Screen::BannerPixels();
  }
}

float Camera::PixelsPerUnit(int targetWidth, int targetHeight) const {
  const float fit = std::min(targetWidth / Screen::kCanvasWidth, targetHeight / Screen::kCanvasHeight);
  // A zero, tiny or negative size falls back to the default half-height, which avoids dividing by
  // zero. Doubling a valid size halves the pixels per unit.
  const float half = orthographicSize > 1e-4f ? orthographicSize : Screen::kCameraHalfHeight;
  return fit * Screen::kUnitsPerWorldUnit * (Screen::kCameraHalfHeight / half);
}

Vector2 Camera::ViewCentre() const {
  const Transform* t = transform();
  return t ? t->position().xy() : Vector2{};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  int w = 0, h = 0;
  TargetSize(w, h);
  const float ppu = PixelsPerUnit(w, h);
  const Vector2 c = ViewCentre();
  // The banner lies below the view. With a 660-pixel screen and a 60-pixel banner the view is 600
  // high, and screen y 360 maps to its centre: 360 - 60 - 300 = 0.
  const float bottom = targetTexture ? 0.f : static_cast<float>(Screen::BannerPixels());
  return {c.x + (screen.x - w / 2.f) / ppu, c.y + (screen.y - bottom - h / 2.f) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  int w = 0, h = 0;
  TargetSize(w, h);
  const float ppu = PixelsPerUnit(w, h);
  const Vector2 c = ViewCentre();
  const float bottom = targetTexture ? 0.f : static_cast<float>(Screen::BannerPixels());
  return {(world.x - c.x) * ppu + w / 2.f, (world.y - c.y) * ppu + h / 2.f + bottom, world.z};
}

float Camera::aspect() const {
  int w = 0, h = 0;
  TargetSize(w, h);
  return h > 0 ? static_cast<float>(w) / h : 1.f;
}

bool Camera::DrawsLayer(int layer) const {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers are
  // refused first.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

void Camera::Fields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);  // world units
  v.Field("backgroundColor", backgroundColor);
  v.Field("clearFlags", clearFlags);  // 0 solid colour, 1 keep what was drawn
  v.Field("cullingMask", cullingMask);
  v.Field("depth", depth);
}

}  // namespace engine
