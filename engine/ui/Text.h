#pragma once
// Text: a string laid out in its RectTransform: letters in the rounded
// Quicksand face, emoji as colour glyphs, with size, colour, alignment and
// wrapping. Texts do not take the pointer unless raycastTarget is set, so a
// caption over the level never swallows a stroke.
//
// A text with a `key` shows what the game's strings table holds for it in
// the player's language (`text` is the fallback). Text that does not fit its
// box is drawn smaller until it does, never cut. With larger text on
// (Accessibility::textScale) the font and the box's height grow by the same
// factor; the width stays, so a label never runs into its neighbours.
#include <functional>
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
  std::string key;        // strings-table key; empty: `text` as it is

  // Looks a key up in the player's language; set by the game at start.
  // Unset, every text shows `text`.
  static inline std::function<std::string(const std::string& key, const std::string& fallback)> translate;

  // What the player reads: the translation of `key`, or `text`.
  std::string DisplayText() const;
  // The font size it is drawn at: fontSize times the text scale, made
  // smaller when that does not fit the box. Needs a renderer to measure;
  // without one, the scaled size.
  float FittedFontSize() const;

  TextStyle Style() const;
  // Size of the laid-out text in canvas units; zero without a renderer.
  Vector2 PreferredSize() const;

  void Draw(Graphics& g) override;
  void Fields(FieldVisitor& v) override;

 private:
  // The box the text may fill, in local units: its rectangle, made taller
  // by the text scale.
  Vector2 BoxSize() const;

  // The last fit, kept while nothing it depends on changes.
  mutable std::string fitText_;
  mutable float fitFor_ = -1, fitW_ = -1, fitH_ = -1, fitSize_ = 0;
};

}  // namespace engine
