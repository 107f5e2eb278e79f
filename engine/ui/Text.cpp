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

float Text::TextScale() const { return growsWithLargeText ? Accessibility::textScale : 1.f; }

Vector2 Text::BoxSize() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  // Taller only: a wider box would run into the icons beside a label.
  return {r.width, r.height * std::max(1.f, TextScale())};
}

namespace {

constexpr const char* kEllipsis = "\u2026";

// Byte offset just past the first `count` code points of `s` (its size when
// it has fewer).
size_t CodePointPrefix(const std::string& s, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < s.size(); ++n) {
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
  }
  return pos;
}

size_t CodePointCount(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The start of `s` and "…", without the spaces the cut left at its end.
std::string WithEllipsis(const std::string& s, size_t count) {
  std::string head = s.substr(0, CodePointPrefix(s, count));
  while (!head.empty() && (head.back() == ' ' || head.back() == '\n')) head.pop_back();
  return head + kEllipsis;
}

}  // namespace

const Text::Fit& Text::Fitted() const {
  const float wanted = fontSize * std::max(0.1f, TextScale());
  const Vector2 box = BoxSize();
  std::string source = DisplayText();
  if (source == fit_.source && wanted == fit_.wanted && box.x == fit_.boxW && box.y == fit_.boxH) return fit_;
  Fit fit;
  fit.wanted = wanted;
  fit.boxW = box.x;
  fit.boxH = box.y;
  fit.size = wanted;
  fit.oneLine = !wrap;
  Graphics* g = Graphics::Current();
  if (!g || source.empty() || !(wanted > 0) || box.x <= 0 || box.y <= 0) {
    fit.shown = source;
    fit.source = std::move(source);
    fit_ = std::move(fit);
    return fit_;
  }

  TextStyle s;
  s.fontStyle = fontStyle;
  s.lineSpacing = lineSpacing;
  s.wrap = false;
  s.fontSize = wanted;
  // A box lower than two lines of the wanted size holds one line.
  const float lineHeight = g->MeasureText("A", s, 0).y;
  if (!fit.oneLine && box.y < 2 * lineHeight - 0.5f) fit.oneLine = true;
  s.wrap = !fit.oneLine;

  const float floor = wanted * kFloorShare;
  // No glyph is narrower than a fifth of its size nor a line lower than
  // the size itself: past this many code points the box is full anyway, so
  // a long string is never laid out whole.
  const float lines = fit.oneLine ? 1.f : std::max(1.f, std::floor(box.y / floor));
  const size_t room = static_cast<size_t>(std::ceil(box.x / (floor * 0.2f)) * lines) + 2;
  const bool capped = CodePointCount(source) > room;
  const std::string candidate = capped ? source.substr(0, CodePointPrefix(source, room)) : source;

  const auto fits = [&](const std::string& str, float size) {
    s.fontSize = size;
    const Vector2 need = g->MeasureText(str, s, fit.oneLine ? 0 : box.x);
    // Half a unit of slack: measuring rounds to whole pixels.
    return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
  };
  fit.shown = candidate;
  if (capped || !fits(candidate, wanted)) {
    if (!capped && fits(candidate, floor)) {
      // The largest size that fits, to a fraction of a unit.
      float lo = floor, hi = wanted;
      for (int i = 0; i < 10; ++i) {
        const float mid = (lo + hi) / 2;
        (fits(candidate, mid) ? lo : hi) = mid;
      }
      fit.size = lo;
    } else {
      // Even the smallest size cannot hold it all: as much as fits, then "…".
      fit.size = floor;
      fit.cut = true;
      size_t lo = 0, hi = CodePointCount(candidate);
      while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (fits(WithEllipsis(candidate, mid), floor))
          lo = mid;
        else
          hi = mid - 1;
      }
      fit.shown = WithEllipsis(candidate, lo);
    }
  }
  fit.source = std::move(source);
  fit_ = std::move(fit);
  return fit_;
}

float Text::FittedFontSize() const { return Fitted().size; }

std::string Text::FittedText() const { return Fitted().shown; }

bool Text::IsCut() const { return Fitted().cut; }

bool Text::IsOneLine() const { return Fitted().oneLine; }

Rect Text::InkRect() const {
  Graphics* g = Graphics::Current();
  const RectTransform* rt = rectTransform();
  const Fit& fit = Fitted();
  if (!g || !rt || fit.shown.empty()) return {};
  const Vector2 need = g->MeasureText(fit.shown, Style(), fit.oneLine ? 0 : fit.boxW);
  const Rect r = rt->rect();
  const float boxY = r.y - (fit.boxH - r.height) / 2;
  float x = r.x, y = boxY;
  if (alignment == TextAlign::Center) x += (fit.boxW - need.x) / 2;
  if (alignment == TextAlign::Right) x += fit.boxW - need.x;
  // Rect y runs up; the top of the box is boxY + boxH.
  if (verticalAlignment == TextVAlign::Top) y = boxY + fit.boxH - need.y;
  if (verticalAlignment == TextVAlign::Middle) y = boxY + (fit.boxH - need.y) / 2;
  return {x, y, need.x, need.y};
}

TextStyle Text::Style() const {
  TextStyle s;
  const Fit& fit = Fitted();
  s.fontSize = fit.size;
  s.fontStyle = fontStyle;
  s.color = DrawColor();
  s.align = alignment;
  s.verticalAlign = verticalAlignment;
  s.wrap = !fit.oneLine;
  s.lineSpacing = lineSpacing;
  return s;
}

Vector2 Text::PreferredSize() const {
  Graphics* g = Graphics::Current();
  const Fit& fit = Fitted();
  if (!g || fit.shown.empty()) return {};
  return g->MeasureText(fit.shown, Style(), fit.oneLine ? 0 : BoxSize().x);
}

void Text::Draw(Graphics& g) {
  if (!(fontSize > 0)) return;
  const std::string shown = Fitted().shown;
  if (shown.empty()) return;
  Quad box;
  if (!RectQuad(box)) return;
  const TextStyle s = Style();
  if (s.color.a <= 0) return;
  const float grow = std::max(1.f, TextScale());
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
  v.Field("growsWithLargeText", growsWithLargeText);
}

}  // namespace engine
