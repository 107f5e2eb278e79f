#pragma once
// Pixels: an image read back from the screen or a render texture. Rows run
// from the top; At() takes screen coordinates with the origin bottom-left
// like Input.
#include <cstdint>
#include <vector>

namespace engine {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first
  struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  RGBA At(int x, int yFromBottom) const;
};

}  // namespace engine
