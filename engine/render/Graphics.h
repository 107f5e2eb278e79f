#pragma once
// Graphics: the one drawing surface every drawable uses. The platform owns
// the only instance (Graphics::Current()); the render pass hands it to each
// active Drawable in draw order. All positions are world units (the canvas
// root sits at world (0,0) with scale 1/128, so UI quads are world quads too);
// the camera being rendered turns them into pixels. No SDL type shows here.
// This header also brings in the types drawables and the renderer share,
// each in its own header.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Drawable.h"
#include "engine/render/MaskMode.h"
#include "engine/render/Pixels.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

namespace engine {

class Graphics {
 public:
  virtual ~Graphics() = default;
  // The platform's instance; nullptr when no platform runs (plain tests).
  static Graphics* Current();

  // A picture (sprite or texture) into a quad, with tint, alpha, fill and flips.
  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  // Triangles (three vertices each); untextured when texture is null.
  virtual void DrawTriangles(const std::vector<Vertex>& vertices, const Texture* texture = nullptr) = 0;
  // A polyline of `width` world units with round caps and joins. Without
  // startCap the first point gets no cap: it continues a stroke already
  // drawn into a kept target.
  virtual void DrawPolyline(const std::vector<Vector2>& points, float width, Color color,
                            bool startCap = true) = 0;
  // Text laid out in the box: letters in Quicksand, emoji in Noto Color Emoji,
  // anything else in DejaVu Sans. Line breaks at '\n' and, with wrap, at spaces.
  virtual void DrawText(const std::string& utf8, const TextStyle& style, const Quad& box) = 0;
  // A picture drawn through a mask. The mask texture is laid over maskQuad
  // (for the eraser: the whole screen-sized view); where its alpha covers,
  // the picture is hidden (or shown, per mode). Same pixels on every renderer.
  virtual void DrawMasked(const SpriteDraw& picture, const Texture& mask, const Quad& maskQuad,
                          MaskMode mode) = 0;

  // Size of laid-out text in canvas units; wrapWidth <= 0 means no wrapping.
  virtual Vector2 MeasureText(const std::string& utf8, const TextStyle& style, float wrapWidth = 0) = 0;

  // World units -> pixels of the target being drawn (origin bottom-left).
  virtual Vector2 WorldToTargetPixel(Vector2 world) const = 0;
  // Where the current view puts the world quad of the whole view.
  virtual Quad ViewQuad() const = 0;
  // Non-zero while drawing into a target that keeps its pixels from frame to
  // frame (a texture camera that never clears): the same value means the
  // same texture, not cleared since, seen through the same view. 0 for
  // targets that start empty each frame, such as the screen.
  virtual uint64_t KeptTargetKey() const { return 0; }

  // Reads what was last presented (or rendered, headless) on the screen.
  virtual Pixels ReadScreen() = 0;
  // Reads a render texture's current content.
  virtual Pixels ReadTexture(const Texture& texture) = 0;
  // Writes the screen's last frame to a PNG file. False (with an error line)
  // when it cannot be written.
  virtual bool SaveScreenshot(const std::string& file) = 0;

  // True when masks run on the GPU blend mode; false on the CPU alpha plane.
  virtual bool MaskOnGpu() const = 0;
  // Forces the CPU mask path (to compare both paths on one renderer).
  virtual void ForceCpuMask(bool force) = 0;
  // Name of the SDL render driver in use ("opengl", "software", ...).
  virtual std::string RendererName() const = 0;

 protected:
  static void SetCurrent(Graphics* g);
};

}  // namespace engine
