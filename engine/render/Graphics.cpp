#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/SpriteData.h"

namespace engine {
namespace {

Graphics* gCurrent = nullptr;
detail::TextureReleaseHook gReleaseHook = nullptr;
uint64_t gNextTextureId = 1;

}  // namespace

namespace detail {
void SetTextureReleaseHook(TextureReleaseHook hook) { gReleaseHook = hook; }
}  // namespace detail

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(gNextTextureId++) {}

Texture::~Texture() {
  if (gReleaseHook) gReleaseHook(id_);
}

RenderTexture::RenderTexture(int width, int height, int /*depthBits*/) : Texture(width, height) {}

Quad Quad::FromTransform(const Transform& t, Vector2 size, Vector2 pivot) {
  const Affine2 m = t.LocalToWorld();
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  Quad q;
  q.corners[0] = m.Apply({x0, y0});
  q.corners[1] = m.Apply({x0, y1});
  q.corners[2] = m.Apply({x1, y1});
  q.corners[3] = m.Apply({x1, y0});
  return q;
}

Quad Quad::FromRect(const Rect& r) {
  Quad q;
  q.corners[0] = {r.x, r.y};
  q.corners[1] = {r.x, r.y + r.height};
  q.corners[2] = {r.x + r.width, r.y + r.height};
  q.corners[3] = {r.x + r.width, r.y};
  return q;
}

Pixels::RGBA Pixels::At(int x, int yFromBottom) const {
  const int y = height - 1 - yFromBottom;
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * height * 4) return {};
  const size_t i = (size_t(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Graphics* Graphics::Current() { return gCurrent; }
void Graphics::SetCurrent(Graphics* g) { gCurrent = g; }

}  // namespace engine
