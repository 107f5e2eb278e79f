#pragma once
// TextStyle: how a text run looks. Sizes are canvas units (a 40 font is 40
// canvas units from line to line, about), scaled with the canvas.
#include "engine/core/Types.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
enum class FontStyle { Regular, Bold };

struct TextStyle {
  float fontSize = 40;
  FontStyle fontStyle = FontStyle::Bold;
  Color color = Color::Black();
  TextAlign align = TextAlign::Center;
  TextVAlign verticalAlign = TextVAlign::Middle;
  bool wrap = true;          // wrap at the box's width
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

}  // namespace engine
