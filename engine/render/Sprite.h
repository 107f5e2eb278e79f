#pragma once
// Sprite: a picture by name. "ui/button_green" is
// Assets/Sprites/ui/button_green.svg (or .png); "emoji:🍎" is that colour
// glyph of Noto Color Emoji. SVGs are rasterised at the size they are drawn
// at. A missing file logs one error line with its path and draws as a
// magenta placeholder.
#include <memory>
#include <string>

#include "engine/core/Types.h"

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  // Cached by name; never fails (a missing picture is the placeholder).
  static Sprite Get(const std::string& name);

  bool IsSet() const { return data_ != nullptr; }
  const std::string& name() const;
  // Size of the picture in canvas units (SVG width/height, PNG pixels,
  // 128x128 for emoji). Zero for an unset sprite.
  Vector2 nativeSize() const;
  // True when the file could not be found or read.
  bool IsPlaceholder() const;

  struct Data;
  const Data* data() const { return data_.get(); }

 private:
  std::shared_ptr<Data> data_;
};

}  // namespace engine
