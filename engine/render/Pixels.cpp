/*
 * Reads one pixel, flipping y because rows are stored top first: with height 4, yFromBottom 0 is
 * row 3. Coordinates outside the image, or a buffer too short for its size, give all zeros.
 */
#include "engine/render/Pixels.h"

#include <cstddef>

namespace engine {

Pixels::RGBA Pixels::At(int x, int yFromBottom) const {
  const int y = height - 1 - yFromBottom;
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * height * 4) return {};
  const size_t i = (size_t(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace engine
