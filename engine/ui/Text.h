#pragma once
// Text: a string laid out in its RectTransform: letters in the rounded
// Quicksand face, emoji as colour glyphs, with size, colour, alignment and
// wrapping. Texts do not take the pointer unless raycastTarget is set, so a
// caption over the level never swallows a stroke.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text();

  std::string text;     // UTF-8
  float fontSize = 40;  // canvas units
  FontStyle fontStyle = FontStyle::Bold;
  TextAlign alignment = TextAlign::Center;
  TextVAlign verticalAlignment = TextVAlign::Middle;
  bool wrap = true;       // wrap at the rectangle's width
  float lineSpacing = 1;  // multiple of the line height

  TextStyle Style() const;
  // Size of the laid-out text in canvas units; zero without a renderer.
  Vector2 PreferredSize() const;

  void Draw(Graphics& g) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
