#pragma once
// Graphics: the one drawing surface every drawable uses. The platform owns
// the only instance (Graphics::Current()); the render pass hands it to each
// active Drawable in draw order. All positions are world units (the canvas
// root sits at world (0,0) with scale 1/128, so UI quads are world quads too);
// the camera being rendered turns them into pixels. No SDL type shows here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Graphics;
class Transform;

// A texture the renderer can draw. The GPU side is made lazily by the
// Graphics that first draws it and freed with it, so textures can be made and
// dropped in tests that have no window.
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

// A texture a camera renders into (the eraser's strokes). Size in pixels;
// the depth buffer size is accepted and ignored: everything here is 2D.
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

// A picture by name: "ui/button_green" is Assets/Sprites/ui/button_green.svg
// (or .png); "emoji:🍎" is that colour glyph of Noto Color Emoji. SVGs are
// rasterised at the size they are drawn at. A missing file logs one error line
// with its path and draws as a magenta placeholder.
class Sprite {
 public:
  Sprite() = default;
  // Cached by name; never fails (a missing picture is the placeholder).
  static Sprite Get(const std::string& name);

  bool IsSet() const { return data_ != nullptr; }
  const std::string& name() const;
  // Size of the picture in canvas units (SVG width/height, PNG pixels,
  // 128x128 for emoji). Zero for an unset sprite.
  Vector2 nativeSize() const;
  // True when the file could not be found or read.
  bool IsPlaceholder() const;

  struct Data;
  const Data* data() const { return data_.get(); }

 private:
  std::shared_ptr<Data> data_;
};

// Four corners in world units, in the order RectTransform::GetWorldCorners
// gives them: bottom-left, top-left, top-right, bottom-right.
struct Quad {
  Vector2 corners[4];
  // The rectangle of `size` (local units) around `pivot` (0..1) of the
  // transform, mapped to the world.
  static Quad FromTransform(const Transform& t, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  static Quad FromRect(const Rect& worldRect);
};

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
// Where a fill starts. Horizontal: Left/Right; Vertical: Bottom/Top;
// Radial360: Bottom, Right, Top, Left (the angle it sweeps from).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// One picture into one quad.
struct SpriteDraw {
  Sprite sprite;                     // or
  std::shared_ptr<Texture> texture;  // (texture wins when both are set)
  Quad quad;
  Color color = Color::White();  // tint; alpha multiplies the picture's
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;  // Horizontal: Left or Right; Vertical: Bottom or Top
  float fillAmount = 1;                      // 0..1
  bool fillClockwise = true;                 // Radial360 only
  bool flipX = false;
  bool flipY = false;
};

// A vertex of a triangle list, in world units.
struct Vertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;  // 0..1 across the texture
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
enum class FontStyle { Regular, Bold };

// How a text run looks. Sizes are canvas units (a 40 font is 40 canvas
// units from line to line, about), scaled with the canvas.
struct TextStyle {
  float fontSize = 40;
  FontStyle fontStyle = FontStyle::Bold;
  Color color = Color::Black();
  TextAlign align = TextAlign::Center;
  TextVAlign verticalAlign = TextVAlign::Middle;
  bool wrap = true;          // wrap at the box's width
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// How a mask texture hides a picture drawn through it.
enum class MaskMode {
  None = 0,
  HideWhereCovered = 1,  // the picture disappears under the mask's strokes (erasing)
  ShowWhereCovered = 2,  // the picture shows only under the mask's strokes
};

// Pixels read back from the screen or a render texture. Rows run from the
// top; At() takes screen coordinates with the origin bottom-left like Input.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first
  struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  RGBA At(int x, int yFromBottom) const;
};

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

// Everything the render pass draws. Sorted by SortingOrder (lower first),
// then by hierarchy order (depth first, parents before children).
class Drawable : public Component {
 public:
  virtual void Draw(Graphics& g) = 0;
  // Canvas sorting order for UI, sortingOrder for sprites.
  virtual int SortingOrder() const { return 0; }
  // The texture a drawable shows (a RawImage's), for masks that read it.
  virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
};

}  // namespace engine
