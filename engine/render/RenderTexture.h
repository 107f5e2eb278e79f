#pragma once
// RenderTexture: a texture a camera renders into (the eraser's strokes).
// Size in pixels; the depth buffer size is accepted and ignored: everything
// here is 2D.
#include <cstdint>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0);
  // Empties the texture (to transparent) before its next use. A new one
  // starts empty.
  void Clear() {
    clearPending_ = true;
    ++clearCount_;
  }
  // Moves on with every Clear(): what was drawn before is gone.
  uint64_t clearCount() const { return clearCount_; }
  // For the renderer: true once after each Clear().
  bool TakeClearRequest() const {
    const bool pending = clearPending_;
    clearPending_ = false;
    return pending;
  }

 private:
  mutable bool clearPending_ = true;
  uint64_t clearCount_ = 0;
};

}  // namespace engine
