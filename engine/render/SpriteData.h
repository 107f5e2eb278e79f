#pragma once
// What a Sprite handle points at, shared by the sprite cache and the
// renderer that rasterises it. Internal to the engine's render and platform
// code; game code only sees Sprite.
#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

struct Sprite::Data {
  enum class Kind { Svg, Png, Emoji, Missing };
  std::string name;
  std::string path;  // the file read, empty for emoji
  Kind kind = Kind::Missing;
  Vector2 nativeSize;      // canvas units
  std::string bytes;       // file contents for SVG and PNG
  char32_t codepoint = 0;  // emoji: its first code point
  std::string emoji;       // emoji: all of it, with joined parts (UTF-8)
  uint64_t id = 0;         // unique per sprite, keys the renderer's texture cache
};

namespace detail {
// The renderer frees a texture's GPU side when the texture goes.
using TextureReleaseHook = void (*)(uint64_t textureId);
void SetTextureReleaseHook(TextureReleaseHook hook);

// First code point of a UTF-8 string and the bytes it took (0 on bad input).
char32_t DecodeUtf8(const std::string& s, size_t& pos);
// Native size of an SVG text: width/height attributes, else the viewBox.
Vector2 SvgNativeSize(const std::string& svgText);
// Pixel size from a PNG header; zero when it is not a PNG.
Vector2 PngNativeSize(const std::string& bytes);
// Drops every cached sprite (tests that change the assets root).
void ClearSpriteCache();
}  // namespace detail

}  // namespace engine
