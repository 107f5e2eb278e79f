/*
 * Turns a UTF-8 string into positioned runs of one font each, and runs into cached textures.
 * Layout first cuts the text into paragraphs, words and single-face pieces, asking the fonts which
 * of them has each glyph, then places the words line by line, merging neighbours of one face. The
 * caller passes the resulting runs back to get their pictures. Fonts, layouts and textures are all
 * kept in maps, and failures are kept as null so they are not retried.
 */
#include "engine/platform/SdlText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/SdlTexture.h"
#include "engine/render/SpriteData.h"

namespace engine {
namespace {

// Debian's font packages put these at their standard paths.
constexpr const char* kQuicksandRegular = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kNotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;    // the colour font has one bitmap strike
constexpr float kEmojiScale = 1.1f;  // emoji height relative to the pixel size
constexpr size_t kMaxLayouts = 2000;
// No box on a screen holds more than this; a longer string is laid out only
// this far (Text cuts to its box long before).
constexpr size_t kMaxLayoutBytes = 8192;
constexpr size_t kMaxRunTextures = 1500;

// Only a coarse range test; FaceFor still asks the emoji font for the glyph. A plain digit or
// letter stays out of the emoji face even if that font has a glyph for it. Skin tones also pass
// this test, so the layout loop checks IsEmojiModifier first.
bool IsEmojiCandidate(char32_t cp) {
  return cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
         (cp >= 0x2300 && cp <= 0x23FF) || cp == 0x00A9 || cp == 0x00AE;
}

// Joiners, variation selectors and skin tones: parts of the emoji before
// them; alone they draw nothing.
bool IsEmojiModifier(char32_t cp) {
  return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// Expects a code point of at most 0x10FFFF. U+00E9 becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A word split into runs of one face each.
struct Piece {
  SdlText::Face face;
  std::string text;
};

}  // namespace

// A failed start is only logged: fonts then fail to open, and layouts fall back to line metrics
// estimated from the pixel size.
SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

// The renderer must still exist here, since destroying it frees its textures too. Fonts are closed
// before TTF_Quit, which may shut the library they belong to.
SdlText::~SdlText() {
  DropCaches();
  for (auto& [t, tex] : emojiTextures_)
    if (tex) SDL_DestroyTexture(tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  TTF_Quit();  // counted: balances the TTF_Init above
}

// Leaves emojiTextures_ alone: those are keyed by the emoji alone, so new pixel sizes or strings
// add no entries there.
void SdlText::DropCaches() {
  for (auto& [k, tex] : runTextures_)
    if (tex) SDL_DestroyTexture(tex);
  runTextures_.clear();
  layouts_.clear();
}

TTF_Font* SdlText::Font(Face face, FontStyle style, int pixelSize) {
  if (face == Face::Emoji) {
    // A null emojiFont_ could mean untried or missing; the flag tells them apart, so a missing
    // file is opened and logged once. Style and pixel size are ignored, as the one strike serves
    // all sizes.
    if (!emojiTried_) {
      emojiTried_ = true;
      emojiFont_ = TTF_OpenFont(kNotoEmoji, kEmojiStrike);
      if (!emojiFont_)
        Log::Error(std::string("emoji font missing: ") + kNotoEmoji + " (" + TTF_GetError() + ")");
    }
    return emojiFont_;
  }
  const auto key = std::make_tuple(static_cast<int>(face), static_cast<int>(style), pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const bool bold = style == FontStyle::Bold;
  const char* path = face == Face::Main ? (bold ? kQuicksandBold : kQuicksandRegular)
                                        : (bold ? kDejaVuBold : kDejaVuRegular);
  TTF_Font* f = TTF_OpenFont(path, pixelSize);
  // Fonts are cached per size, so the same missing file fails again at each new size; keying the
  // log by path reports it once.
  if (!f && !missingLogged_[path]) {
    missingLogged_[path] = true;
    Log::Error(std::string("font missing: ") + path + " (" + TTF_GetError() + "); text falls back");
  }
  fonts_[key] = f;
  return f;
}

SdlText::Face SdlText::FaceFor(char32_t cp, FontStyle style, int pixelSize) {
  if (IsEmojiCandidate(cp)) {
    TTF_Font* e = Font(Face::Emoji, style, pixelSize);
    if (e && TTF_GlyphIsProvided32(e, cp)) return Face::Emoji;
  }
  TTF_Font* main = Font(Face::Main, style, pixelSize);
  if (main && TTF_GlyphIsProvided32(main, cp)) return Face::Main;
  TTF_Font* fallback = Font(Face::Fallback, style, pixelSize);
  if (fallback && TTF_GlyphIsProvided32(fallback, cp)) return Face::Fallback;
  // No font has the glyph: stay with the main face, or the fallback face if the main font did not
  // open, so the character still joins a run.
  return main ? Face::Main : Face::Fallback;
}

float SdlText::TextWidth(Face face, FontStyle style, int pixelSize, const std::string& text) {
  // One picture, however many code points are joined in it. At pixel size 20 it is 22 high and
  // 23.375 wide. The run placement in GetLayoutOf uses the same formula; change both together, or
  // wrapping and placing disagree.
  if (face == Face::Emoji) return pixelSize * kEmojiScale * (136.f / 128.f);
  TTF_Font* f = Font(face, style, pixelSize);
  // The width of a space is asked of the main face even when only the fallback font opened, so the
  // other face stands in.
  if (!f) f = Font(face == Face::Main ? Face::Fallback : Face::Main, style, pixelSize);
  int w = 0, h = 0;
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

const SdlText::Layout& SdlText::GetLayout(const std::string& whole, FontStyle style, int pixelSize,
                                          float wrapWidth, float lineSpacing) {
  // RunTexture clamps the same way, so a run is measured and drawn at one size.
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (whole.size() <= kMaxLayoutBytes) return GetLayoutOf(whole, style, pixelSize, wrapWidth, lineSpacing);
  // Step back while the first byte cut off is a continuation byte, so no character is split. If a
  // three-byte character starts at 8191, keep goes from 8192 to 8191 and the whole character is
  // dropped.
  size_t keep = kMaxLayoutBytes;
  while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xC0) == 0x80) --keep;
  return GetLayoutOf(whole.substr(0, keep), style, pixelSize, wrapWidth, lineSpacing);
}

const SdlText::Layout& SdlText::GetLayoutOf(const std::string& utf8, FontStyle style, int pixelSize,
                                            float wrapWidth, float lineSpacing) {
  const std::string key = utf8 + '\x1f' + std::to_string(static_cast<int>(style)) + ',' +
                          std::to_string(pixelSize) + ',' + std::to_string(static_cast<int>(wrapWidth)) +
                          ',' + std::to_string(lineSpacing);
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  // Reached only on a miss, so a cached string never empties the cache. Clearing ends every
  // reference handed out earlier.
  if (layouts_.size() > kMaxLayouts) layouts_.clear();

  Layout layout;
  TTF_Font* main = Font(Face::Main, style, pixelSize);
  if (!main) main = Font(Face::Fallback, style, pixelSize);
  // The floor on lineSpacing keeps y growing downwards even for zero or negative values.
  const float lineHeight = (main ? TTF_FontLineSkip(main) : pixelSize * 1.2f) * std::max(0.1f, lineSpacing);
  const float fontHeight = main ? static_cast<float>(TTF_FontHeight(main)) : pixelSize * 1.2f;
  const float mainAscent = main ? static_cast<float>(TTF_FontAscent(main)) : pixelSize * 0.9f;
  const float spaceWidth = TextWidth(Face::Main, style, pixelSize, " ");

  // Paragraphs at '\n', words at ' ', each word cut into one-face pieces.
  std::vector<std::vector<std::vector<Piece>>> paragraphs(1);
  // Each paragraph starts with one empty word, so back().back() below is valid, and a blank line
  // still takes up a line.
  paragraphs.back().emplace_back();
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = detail::DecodeUtf8(utf8, pos);
    if (cp == '\n') {
      paragraphs.emplace_back();
      paragraphs.back().emplace_back();
      continue;
    }
    if (cp == ' ') {
      paragraphs.back().emplace_back();
      continue;
    }
    // Dropping '\r' makes "\r\n" a single break. A modifier seen here has no emoji before it to
    // belong to.
    if (cp == '\r' || IsEmojiModifier(cp) || cp == 0) continue;
    std::vector<Piece>& word = paragraphs.back().back();
    const Face face = FaceFor(cp, style, pixelSize);
    if (face == Face::Emoji) {
      Piece p{Face::Emoji, {}};
      AppendUtf8(p.text, cp);
      // Its selectors and skin tones, and what a joiner joins to it.
      for (size_t next = pos; next < utf8.size();) {
        // next reads ahead while pos moves only past what is accepted, so a code point that does
        // not belong to this emoji is decoded again by the outer loop.
        const char32_t more = detail::DecodeUtf8(utf8, next);
        if (!IsEmojiModifier(more)) break;
        AppendUtf8(p.text, more);
        pos = next;
        if (more == 0x200D && next < utf8.size()) {
          const char32_t joined = detail::DecodeUtf8(utf8, next);
          if (!IsEmojiCandidate(joined)) break;
          AppendUtf8(p.text, joined);
          pos = next;
        }
      }
      word.push_back(p);
    } else if (!word.empty() && word.back().face == face) {
      AppendUtf8(word.back().text, cp);
    } else {
      word.push_back(Piece{face, {}});
      AppendUtf8(word.back().text, cp);
    }
  }

  int line = 0;
  float y = 0;
  for (const auto& words : paragraphs) {
    float x = 0;
    bool lineEmpty = true;
    for (const auto& word : words) {
      if (word.empty()) continue;  // repeated spaces fold into one
      float wordWidth = 0;
      for (const Piece& p : word) wordWidth += TextWidth(p.face, style, pixelSize, p.text);
      const float gap = lineEmpty ? 0 : spaceWidth;
      // With wrapWidth 100, x 70 and a gap of 5, a word 25 wide still fits and one of 30 wraps.
      // Words are never split: one wider than wrapWidth gets a line of its own and sticks out.
      if (!lineEmpty && wrapWidth > 0 && x + gap + wordWidth > wrapWidth) {
        layout.lineWidths.push_back(x);
        ++line;
        y += lineHeight;
        x = 0;
        lineEmpty = true;
      }
      // Matters when the word starts a new run. If it joins the previous run, the space goes into
      // that run's text and x is recomputed from the measured width.
      if (!lineEmpty) x += spaceWidth;
      bool first = true;
      for (const Piece& p : word) {
        // Fetched anew for each piece, because push_back below can move the runs.
        Run* prev = layout.runs.empty() ? nullptr : &layout.runs.back();
        const bool joinsPrev = prev && prev->line == line && prev->face == p.face && p.face != Face::Emoji;
        if (joinsPrev) {
          // One texture per run of a face: re-measure so kerning stays right.
          prev->text += first ? " " + p.text : p.text;
          prev->w = TextWidth(p.face, style, pixelSize, prev->text);
          x = prev->x + prev->w;
        } else {
          Run r;
          r.face = p.face;
          r.text = p.text;
          r.line = line;
          r.x = x;
          if (p.face == Face::Emoji) {
            r.h = pixelSize * kEmojiScale;
            r.w = r.h * (136.f / 128.f);
            // Emoji are centred in the main font's height: 22 high in a height of 25 starts 1.5
            // below the line's top.
            r.y = y + (fontHeight - r.h) / 2;
          } else {
            TTF_Font* f = Font(p.face, style, pixelSize);
            r.w = TextWidth(p.face, style, pixelSize, p.text);
            r.h = f ? static_cast<float>(TTF_FontHeight(f)) : fontHeight;
            // Puts both faces on one baseline: with a main ascent of 20 and a fallback ascent of
            // 23, the run starts 3 higher.
            r.y = y + (f ? mainAscent - TTF_FontAscent(f) : 0);
          }
          x += r.w;
          layout.runs.push_back(r);
        }
        first = false;
      }
      lineEmpty = false;
    }
    // Pushed in step with line, so a run's line is also its index in lineWidths.
    layout.lineWidths.push_back(x);
    ++line;
    y += lineHeight;
  }
  // The last line counts its glyph height, not its full advance: three lines of 30 with a font
  // height of 25 give 85.
  layout.height = y - lineHeight + fontHeight;
  for (float w : layout.lineWidths) layout.width = std::max(layout.width, w);
  if (utf8.empty()) layout.width = layout.height = 0;
  return layouts_.emplace(key, std::move(layout)).first->second;
}

SDL_Texture* SdlText::RunTexture(const Run& run, FontStyle style, int pixelSize) {
  // The picture is the same for every pixel size; the run's w and h carry the size to draw it at.
  if (run.face == Face::Emoji) return EmojiTexture(run.text);
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::string key = std::to_string(static_cast<int>(run.face)) + ',' +
                          std::to_string(static_cast<int>(style)) + ',' + std::to_string(pixelSize) + ',' +
                          run.text;
  if (auto it = runTextures_.find(key); it != runTextures_.end()) return it->second;
  if (runTextures_.size() > kMaxRunTextures) DropCaches();
  TTF_Font* f = Font(run.face, style, pixelSize);
  SDL_Texture* tex = nullptr;
  if (f && !run.text.empty())
    tex = TextureFromSurface(renderer_, TTF_RenderUTF8_Blended(f, run.text.c_str(), {255, 255, 255, 255}));
  // A null result is stored too, so a run that cannot be rendered is not tried again on each call.
  runTextures_[key] = tex;
  return tex;
}

SDL_Texture* SdlText::EmojiTexture(const std::string& utf8) {
  if (auto it = emojiTextures_.find(utf8); it != emojiTextures_.end()) return it->second;
  TTF_Font* e = Font(Face::Emoji, FontStyle::Regular, kEmojiStrike);
  size_t pos = 0;
  const char32_t first = utf8.empty() ? 0 : detail::DecodeUtf8(utf8, pos);
  bool joined = false;  // more than the first code point and its selector
  // A heart with U+FE0F does not count as joined and goes straight to the single glyph; a thumb
  // with a skin tone does.
  for (size_t at = pos; at < utf8.size();)
    if (const char32_t cp = detail::DecodeUtf8(utf8, at); cp != 0xFE0F && cp != 0xFE0E) joined = true;
  SDL_Texture* tex = nullptr;
  if (e && joined) {
    // The font's shaping makes one picture of a sequence it knows; one it
    // does not know comes out as its parts side by side, wider than one.
    int w = 0, h = 0;
    // The width tells whether the parts merged. With a font height of 128 the limit is 192: one
    // picture 136 wide passes, two side by side at 272 do not, and the first code point is drawn
    // instead.
    if (TTF_SizeUTF8(e, utf8.c_str(), &w, &h) == 0 && w > 0 && w <= TTF_FontHeight(e) * 3 / 2)
      tex = TextureFromSurface(renderer_, TTF_RenderUTF8_Blended(e, utf8.c_str(), {255, 255, 255, 255}));
  }
  if (!tex && e && first != 0 && TTF_GlyphIsProvided32(e, first))
    tex = TextureFromSurface(renderer_, TTF_RenderGlyph32_Blended(e, first, {255, 255, 255, 255}));
  emojiTextures_[utf8] = tex;
  return tex;
}

}  // namespace engine
