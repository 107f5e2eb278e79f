#include "engine/ui/Text.h"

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

TextStyle Text::Style() const {
  TextStyle s;
  s.fontSize = fontSize;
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
  if (!g || text.empty()) return {};
  const RectTransform* rt = rectTransform();
  return g->MeasureText(text, Style(), wrap && rt ? rt->rect().width : 0);
}

void Text::Draw(Graphics& g) {
  if (text.empty() || !(fontSize > 0)) return;
  Quad box;
  if (!RectQuad(box)) return;
  const TextStyle s = Style();
  if (s.color.a <= 0) return;
  g.DrawText(text, s, box);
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
}

}  // namespace engine
