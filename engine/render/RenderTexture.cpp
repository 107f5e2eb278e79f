/*
 * Passes the size to Texture; a clear is pending from the start, so the first TakeClearRequest()
 * returns true.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int /*depthBits*/) : Texture(width, height) {}

}  // namespace engine
