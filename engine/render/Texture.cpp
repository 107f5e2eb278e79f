/*
 * Gives each texture a fresh id and a size of at least 1 by 1, and passes the id to the installed
 * hook when the texture dies.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/SpriteData.h"

namespace engine {
namespace {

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

}  // namespace engine
