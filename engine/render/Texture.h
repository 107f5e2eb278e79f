#pragma once
// Texture: pixels the renderer can draw, made at run time. The GPU side is
// made lazily by the Graphics that first draws it and freed with it, so
// textures can be made and dropped in tests that have no window.
#include <cstdint>

namespace engine {

class Texture {
 public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  int width() const { return width_; }    // pixels
  int height() const { return height_; }  // pixels
  uint64_t id() const { return id_; }     // unique for the run

 protected:
  Texture(int width, int height);
  int width_;
  int height_;

 private:
  uint64_t id_;
};

}  // namespace engine
