#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {
const bool kRegistered = RegisterComponent<Text>("Text");
}

Text::Text() {
  color = Color::Hex(0x3b2a5c);
  raycastTarget = false;
}

std::string Text::DisplayText() const {
  if (key.empty() || !translate) return text;
  return translate(key, text);
}

Vector2 Text::BoxSize() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  // Taller only: a wider box would run into the icons beside a label.
  return {r.width, r.height * std::max(1.f, Accessibility::textScale)};
}

float Text::FittedFontSize() const {
  const float wanted = fontSize * std::max(0.1f, Accessibility::textScale);
  Graphics* g = Graphics::Current();
  const std::string shown = DisplayText();
  const Vector2 box = BoxSize();
  if (!g || shown.empty() || !(wanted > 0) || box.x <= 0 || box.y <= 0) return wanted;
  if (shown == fitText_ && wanted == fitFor_ && box.x == fitW_ && box.y == fitH_) return fitSize_;

  TextStyle s;
  s.fontStyle = fontStyle;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  const auto fits = [&](float size) {
    s.fontSize = size;
    const Vector2 need = g->MeasureText(shown, s, wrap ? box.x : 0);
    // Half a unit of slack: measuring rounds to whole pixels.
    return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
  };
  float best = wanted;
  if (!fits(wanted)) {
    // The largest size that fits, to a fraction of a unit; a third of the
    // wanted size at the least, so a runaway text stays readable.
    float lo = wanted / 3, hi = wanted;
    for (int i = 0; i < 10; ++i) {
      const float mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    best = lo;
  }
  fitText_ = shown;
  fitFor_ = wanted;
  fitW_ = box.x;
  fitH_ = box.y;
  fitSize_ = best;
  return best;
}

TextStyle Text::Style() const {
  TextStyle s;
  s.fontSize = FittedFontSize();
  s.fontStyle = fontStyle;
  s.color = DrawColor();
  s.align = alignment;
  s.verticalAlign = verticalAlignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  return s;
}

Vector2 Text::PreferredSize() const {
  Graphics* g = Graphics::Current();
  const std::string shown = DisplayText();
  if (!g || shown.empty()) return {};
  return g->MeasureText(shown, Style(), wrap ? BoxSize().x : 0);
}

void Text::Draw(Graphics& g) {
  const std::string shown = DisplayText();
  if (shown.empty() || !(fontSize > 0)) return;
  Quad box;
  if (!RectQuad(box)) return;
  const TextStyle s = Style();
  if (s.color.a <= 0) return;
  const float grow = std::max(1.f, Accessibility::textScale);
  if (grow != 1) {
    // The larger text's box grows up and down about its middle.
    const Vector2 up = (box.corners[1] - box.corners[0]) * ((grow - 1) / 2);
    box.corners[0] = box.corners[0] - up;
    box.corners[3] = box.corners[3] - up;
    box.corners[1] = box.corners[1] + up;
    box.corners[2] = box.corners[2] + up;
  }
  g.DrawText(shown, s, box);
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);                    // canvas units
  v.Field("fontStyle", fontStyle);                  // 0 regular, 1 bold
  v.Field("alignment", alignment);                  // 0 left, 1 centre, 2 right
  v.Field("verticalAlignment", verticalAlignment);  // 0 top, 1 middle, 2 bottom
  v.Field("wrap", wrap);
  v.Field("lineSpacing", lineSpacing);
  v.Field("key", key);  // strings-table key; text is its fallback
}

}  // namespace engine
