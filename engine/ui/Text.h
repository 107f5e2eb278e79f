#pragma once
// Text: a string laid out in its RectTransform: letters in the rounded
// Quicksand face, emoji as colour glyphs, with size, colour, alignment and
// wrapping. Texts do not take the pointer unless raycastTarget is set, so a
// caption over the level never swallows a stroke.
//
// A text with a `key` shows what the game's strings table holds for it in
// the player's language (`text` is the fallback). A box too low for two
// lines holds one line. Text that does not fit its box is drawn smaller, down
// to kFloorShare of its size; what still does not fit then ends in "…", so
// nothing ever spills out of the box. Only as much of a long string as the
// box could hold is laid out. With larger text on (Accessibility::textScale)
// the font and the box's height grow by the same factor; the width stays, so
// a label never runs into its neighbours.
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
  // Off for lettering that is a picture (the title): larger text leaves it be.
  bool growsWithLargeText = true;

  // Looks a key up in the player's language; set by the game at start.
  // Unset, every text shows `text`.
  static inline std::function<std::string(const std::string& key, const std::string& fallback)> translate;

  // What the player reads: the translation of `key`, or `text`.
  std::string DisplayText() const;
  // The smallest share of its size a text shrinks to before it is cut.
  static constexpr float kFloorShare = 0.6f;

  // The font size it is drawn at: fontSize times the text scale, made
  // smaller when that does not fit the box. Needs a renderer to measure;
  // without one, the scaled size.
  float FittedFontSize() const;
  // What is drawn: DisplayText(), or its start followed by "…" when even
  // the smallest size does not hold it all.
  std::string FittedText() const;
  // True when the fitted text had to be cut.
  bool IsCut() const;
  // True when the text is laid out on one line (its box is too low for two,
  // or wrap is off).
  bool IsOneLine() const;
  // Where the drawn letters lie, in the rectangle's local units (the box
  // grown by the text scale, aligned as drawn); empty without a renderer.
  Rect InkRect() const;

  TextStyle Style() const;
  // Size of the laid-out text in canvas units; zero without a renderer.
  Vector2 PreferredSize() const;

  void Draw(Graphics& g) override;
  void Fields(FieldVisitor& v) override;

 private:
  // The box the text may fill, in local units: its rectangle, made taller
  // by the text scale.
  Vector2 BoxSize() const;

  // Accessibility::textScale, or 1 for a text that does not grow.
  float TextScale() const;

  struct Fit {
    std::string source;  // DisplayText() it was made for
    float wanted = -1, boxW = -1, boxH = -1;
    std::string shown;
    float size = 0;
    bool oneLine = false, cut = false;
  };
  // Fits the text to its box; the last fit is kept while nothing it depends
  // on changes.
  const Fit& Fitted() const;
  mutable Fit fit_;
};

}  // namespace engine
