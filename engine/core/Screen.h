#pragma once
// Screen: the size of the drawable area in pixels and how the canvas fits
// into it. The canvas is never letterboxed: it grows in width or in height
// until it fills the window, always holding the 720x1280 reference area,
// centred. Screens anchor their parts to its edges, so a tablet (3:4) and a
// tall phone (9:20) both use the whole window. The bottom bannerHeight
// pixels stay free for an ad banner. The platform sets the size on start
// and on every resize; everything else only reads it.
#include <algorithm>

#include "engine/core/Types.h"

namespace engine {

struct Screen {
  // The reference area every screen is laid out for; it always fits.
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;
  static constexpr float kUnitsPerWorldUnit = 128;  // canvas units per world unit
  static constexpr float kCameraHalfHeight = 5;     // world units

  static inline int width = 720;    // pixels
  static inline int height = 1280;  // pixels
  static inline float dpi = 96;
  // Pixels at the bottom of the window kept free for an ad banner; the
  // canvas fits in the space above it. The ad network sets it while its
  // banner is on screen.
  static inline int bannerHeight = 0;

  static void SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
  }
  // The pixels the game draws in: the window above the banner.
  static int DrawableHeight() { return height - Banner(); }
  // bannerHeight, kept within the window (at least one row stays drawable).
  static int Banner() { return std::clamp(bannerHeight, 0, std::max(0, height - 1)); }
  static int BannerPixels() { return Banner(); }
  // Pixels per canvas unit: the largest scale at which the reference area fits.
  static float CanvasScale() { return std::min(width / kCanvasWidth, DrawableHeight() / kCanvasHeight); }
  // The whole canvas in canvas units: the drawable area at CanvasScale, so
  // at least 720x1280 and wider or taller to match the window's shape.
  static Vector2 CanvasSize() {
    const float s = CanvasScale();
    return {std::max(kCanvasWidth, width / s), std::max(kCanvasHeight, DrawableHeight() / s)};
  }
  // Screen pixel (origin bottom-left) of the canvas centre, which is world (0, 0).
  static Vector2 CentrePixel() { return {width / 2.f, Banner() + DrawableHeight() / 2.f}; }
  // Lower-left corner of the reference area in screen pixels. Scripts and
  // recordings give positions in reference units (0..720, 0..1280), so the
  // picture in the middle is hit the same on every shape.
  static Vector2 CanvasOrigin() {
    const float s = CanvasScale();
    const Vector2 c = CentrePixel();
    return {c.x - kCanvasWidth * s / 2, c.y - kCanvasHeight * s / 2};
  }
  // Reference units <-> screen pixels.
  static Vector2 CanvasToScreen(Vector2 c) { return CanvasOrigin() + c * CanvasScale(); }
  static Vector2 ScreenToCanvas(Vector2 s) { return (s - CanvasOrigin()) / CanvasScale(); }
};

}  // namespace engine
