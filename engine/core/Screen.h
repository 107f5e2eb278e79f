#pragma once
// Screen: the size of the drawable area in pixels and how the 720x1280
// canvas fits into it (uniform scale, letterboxed, centred). The platform
// sets it on start and on every resize; everything else only reads it.
#include <algorithm>

#include "engine/core/Types.h"

namespace engine {

struct Screen {
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;
  static constexpr float kUnitsPerWorldUnit = 128;  // canvas units per world unit
  static constexpr float kCameraHalfHeight = 5;     // world units

  static inline int width = 720;   // pixels
  static inline int height = 1280; // pixels
  static inline float dpi = 96;
  // Pixels at the bottom of the window kept free for an ad banner; the
  // canvas fits in the space above it. The ad network sets it while its
  // banner is on screen.
  static inline int bannerHeight = 0;

  static void SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
  }
  // The banner's strip, never the whole screen.
  static int BannerPixels() { return std::clamp(bannerHeight, 0, height - 1); }
  // Pixels per canvas unit.
  static float CanvasScale() {
    return std::min(width / kCanvasWidth, (height - BannerPixels()) / kCanvasHeight);
  }
  // Lower-left corner of the canvas in screen pixels (origin bottom-left).
  static Vector2 CanvasOrigin() {
    const float s = CanvasScale();
    const int banner = BannerPixels();
    return {(width - kCanvasWidth * s) / 2, banner + (height - banner - kCanvasHeight * s) / 2};
  }
  // Canvas units (0..720, 0..1280, origin bottom-left) <-> screen pixels.
  static Vector2 CanvasToScreen(Vector2 c) { return CanvasOrigin() + c * CanvasScale(); }
  static Vector2 ScreenToCanvas(Vector2 s) { return (s - CanvasOrigin()) / CanvasScale(); }
};

}  // namespace engine
