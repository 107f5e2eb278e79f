#pragma once
// SdlText: text laid out in runs, one font per run (SDL_ttf has no font
// fallback): Quicksand for letters, Noto Color Emoji for emoji, DejaVu Sans
// for whatever Quicksand lacks. Layouts and run textures are cached per
// string and pixel size. Owned by SdlGraphics.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class SdlText {
 public:
  enum class Face { Main = 0, Fallback = 1, Emoji = 2 };
  struct Run {
    Face face = Face::Main;
    std::string text;  // UTF-8 (one emoji, with its joined parts, for Face::Emoji)
    int line = 0;
    float x = 0, y = 0;  // pixels from the layout's top-left, y down
    float w = 0, h = 0;
  };
  struct Layout {
    std::vector<Run> runs;
    std::vector<float> lineWidths;
    float width = 0, height = 0;  // pixels
  };

  explicit SdlText(SDL_Renderer* renderer);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // wrapWidth <= 0: no wrapping. Only the first 8 kB of a longer string
  // are laid out.
  const Layout& GetLayout(const std::string& utf8, FontStyle style, int pixelSize, float wrapWidth,
                          float lineSpacing);
  // White glyphs, to be tinted; nullptr when the font is missing.
  SDL_Texture* RunTexture(const Run& run, FontStyle style, int pixelSize);
  // The colour glyph (136x128 strike) of one emoji: a code point, or a
  // sequence joined by U+200D (👨‍🚀) or with a skin tone, drawn as the single
  // picture the font makes of it; a sequence the font does not join shows
  // its first part. nullptr when the emoji font lacks it.
  SDL_Texture* EmojiTexture(const std::string& utf8);

 private:
  const Layout& GetLayoutOf(const std::string& utf8, FontStyle style, int pixelSize, float wrapWidth,
                            float lineSpacing);
  TTF_Font* Font(Face face, FontStyle style, int pixelSize);
  Face FaceFor(char32_t cp, FontStyle style, int pixelSize);
  float TextWidth(Face face, FontStyle style, int pixelSize, const std::string& text);
  void DropCaches();

  SDL_Renderer* renderer_;
  TTF_Font* emojiFont_ = nullptr;
  bool emojiTried_ = false;
  std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;  // face, style, size
  std::map<std::string, bool> missingLogged_;
  std::unordered_map<std::string, Layout> layouts_;
  std::unordered_map<std::string, SDL_Texture*> runTextures_;
  std::unordered_map<std::string, SDL_Texture*> emojiTextures_;
};

}  // namespace engine
