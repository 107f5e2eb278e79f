// The CPU path of a masked draw, for renderers that refuse the custom blend
// mode (software): the picture in the scratch target and the mask's texels
// under it are read back, the picture's alpha is scaled by the mask's as an
// alpha plane, and the result is uploaded to the staging texture. The mask
// quad is taken as upright, as a view quad is. Same pixels as the GPU path.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/platform/SdlGraphics.h"

namespace engine {

SDL_Texture* SdlGraphics::DrawMaskCpu(SDL_Texture* maskTex, const SDL_Vertex maskQuad[4], const SDL_Rect& r,
                                      MaskMode mode) {
  if (!EnsureTarget(staging_, SDL_TEXTUREACCESS_STREAMING, SDL_PIXELFORMAT_RGBA32)) return nullptr;
  Pixels pic = Read(scratch_, &r);
  const Vector2 tl = {maskQuad[1].position.x, maskQuad[1].position.y};
  const Vector2 br = {maskQuad[3].position.x, maskQuad[3].position.y};
  const float spanX = br.x - tl.x, spanY = br.y - tl.y;
  int mw = 0, mh = 0;
  SDL_QueryTexture(maskTex, nullptr, nullptr, &mw, &mh);
  if (!pic.rgba.empty() && std::fabs(spanX) > 1e-3f && std::fabs(spanY) > 1e-3f && mw > 0 && mh > 0) {
    const auto texelX = [&](float px) { return static_cast<int>(std::floor((px - tl.x) / spanX * mw)); };
    const auto texelY = [&](float py) { return static_cast<int>(std::floor((py - tl.y) / spanY * mh)); };
    // Read only the texels the picture's rectangle maps to.
    SDL_Rect tr;
    tr.x = std::clamp(std::min(texelX(r.x + 0.5f), texelX(r.x + r.w - 0.5f)), 0, mw - 1);
    tr.y = std::clamp(std::min(texelY(r.y + 0.5f), texelY(r.y + r.h - 0.5f)), 0, mh - 1);
    tr.w = std::clamp(std::max(texelX(r.x + 0.5f), texelX(r.x + r.w - 0.5f)), 0, mw - 1) - tr.x + 1;
    tr.h = std::clamp(std::max(texelY(r.y + 0.5f), texelY(r.y + r.h - 0.5f)), 0, mh - 1) - tr.y + 1;
    const Pixels plane = Read(maskTex, &tr);
    const bool hide = mode == MaskMode::HideWhereCovered;
    for (int y = 0; y < r.h && !plane.rgba.empty(); ++y) {
      const int ty = texelY(r.y + y + 0.5f);
      for (int x = 0; x < r.w; ++x) {
        const int tx = texelX(r.x + x + 0.5f);
        int coverage = 0;  // outside the mask quad nothing covers
        if (tx >= 0 && ty >= 0 && tx < mw && ty < mh) {
          const int px = std::clamp(tx - tr.x, 0, tr.w - 1), py = std::clamp(ty - tr.y, 0, tr.h - 1);
          coverage = plane.rgba[(static_cast<size_t>(py) * tr.w + px) * 4 + 3];
        }
        const int keep = hide ? 255 - coverage : coverage;
        uint8_t& alpha = pic.rgba[(static_cast<size_t>(y) * r.w + x) * 4 + 3];
        alpha = static_cast<uint8_t>((alpha * keep + 127) / 255);
      }
    }
    SDL_UpdateTexture(staging_, &r, pic.rgba.data(), r.w * 4);
    return staging_;
  }
  return nullptr;
}

}  // namespace engine
