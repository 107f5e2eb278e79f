#pragma once
// SpriteDraw: one picture (a sprite or a texture) into one quad, with tint,
// alpha, fill and flips; what Graphics::DrawSprite takes.
#include <memory>

#include "engine/core/Types.h"
#include "engine/render/Quad.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
// Where a fill starts. Horizontal: Left/Right; Vertical: Bottom/Top;
// Radial360: Bottom, Right, Top, Left (the angle it sweeps from).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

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

}  // namespace engine
