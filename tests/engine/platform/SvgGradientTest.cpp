// Every gradient in the game's SVG art shows more than one colour when SDL_image
// rasterises it. Its rasteriser reads bare numbers in a gradient's default
// (bounding box) units as user units, so x1="0" y2="1" spans one unit and
// paints the whole shape in one end's colour; art that writes them as
// percentages ("100%"), or in userSpaceOnUse units, draws as meant.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/res/Resources.h"

namespace {

namespace fs = std::filesystem;

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<Uint8> rgba;
};

// The picture at 160 pixels across, as RGBA bytes (empty when it cannot be read).
Raster Rasterise(const std::string& svg) {
  Raster out;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, 160, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!loaded) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return out;
  out.width = s->w;
  out.height = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    out.rgba.insert(out.rgba.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

// Pixels that differ visibly between two rasters of one picture.
size_t Changed(const Raster& a, const Raster& b) {
  if (a.rgba.size() != b.rgba.size()) return a.rgba.size() / 4;
  size_t changed = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int diff = 0;
    for (size_t c = 0; c < 4; ++c) diff += std::abs(a.rgba[i + c] - b.rgba[i + c]);
    if (diff > 6) ++changed;
  }
  return changed;
}

std::string Attribute(const std::string& tag, const std::string& name) {
  std::smatch m;
  const std::regex re("\\b" + name + "=\"([^\"]*)\"");
  return std::regex_search(tag, m, re) ? m[1].str() : "";
}

// The gradient body with every stop painted like stop number `which` of it.
std::string AllStopsLike(const std::string& body, size_t which) {
  static const std::regex stopRe("<stop\\b[^>]*>");
  std::vector<std::string> stops;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), stopRe); it != std::sregex_iterator(); ++it)
    stops.push_back(it->str());
  const std::string& model = stops.at(which);
  const std::string color = Attribute(model, "stop-color");
  const std::string opacity = Attribute(model, "stop-opacity");
  std::string out;
  size_t at = 0;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), stopRe); it != std::sregex_iterator(); ++it) {
    out += body.substr(at, it->position() - at);
    out += "<stop offset=\"" + Attribute(it->str(), "offset") + "\" stop-color=\"" + color + "\"" +
           (opacity.empty() ? "" : " stop-opacity=\"" + opacity + "\"") + "/>";
    at = it->position() + it->length();
  }
  return out + body.substr(at);
}

TEST(SvgGradient, EveryGradientInTheArtShowsMoreThanOneColour) {
  static const std::regex gradientRe("<(linearGradient|radialGradient)\\b([^>]*)>([\\s\\S]*?)</\\1>");
  static const std::regex stopRe("<stop\\b");
  int gradients = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(engine::Resources::AssetsRoot()) / "Sprites")) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    const Raster drawn = Rasterise(svg);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), gradientRe); it != std::sregex_iterator();
         ++it) {
      const std::smatch& g = *it;
      const std::string body = g[3].str();
      const auto stops = static_cast<size_t>(
          std::distance(std::sregex_iterator(body.begin(), body.end(), stopRe), std::sregex_iterator()));
      if (stops < 2) continue;
      ++gradients;
      const std::string where =
          entry.path().filename().string() + " gradient \"" + Attribute(g[2].str(), "id") + "\"";
      ASSERT_FALSE(drawn.rgba.empty()) << where << ": the picture does not rasterise";
      // Painted flat in its first colour, then in its last, the picture
      // shows where the gradient is seen; the gradient as drawn must differ
      // from both over a good part of that. (Drawn wrong, it matches one of
      // them but for a sliver along the picture's edge.)
      Raster flat[2];
      for (const size_t which : {size_t{0}, stops - 1}) {
        std::string text = svg;
        text.replace(static_cast<size_t>(g.position(3)), body.size(), AllStopsLike(body, which));
        flat[which == 0 ? 0 : 1] = Rasterise(text);
      }
      const double seen = static_cast<double>(Changed(flat[0], flat[1]));
      if (seen == 0) continue;  // out of sight, or its ends are one colour
      EXPECT_GT(Changed(drawn, flat[0]) / seen, 0.25) << where << " draws only its first colour";
      EXPECT_GT(Changed(drawn, flat[1]) / seen, 0.25)
          << where << " draws only its last colour; give its coordinates as percentages or in "
          << "userSpaceOnUse units";
    }
  }
  EXPECT_GT(gradients, 0);
}

}  // namespace
