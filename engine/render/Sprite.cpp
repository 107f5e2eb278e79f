// Sprite handles: names resolved to files under Assets/Sprites (SVG first,
// then PNG) or to emoji glyphs, with their native size read from the file.
// The pixels are made by the renderer at the size each sprite is drawn at.
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/render/SpriteData.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

constexpr const char* kEmojiPrefix = "emoji:";
// At the canvas scale of 1/128, a glyph of this size spans one world unit.
constexpr float kEmojiSize = 128;  // canvas units
constexpr float kPlaceholderSize = 100;

// Holds every name asked for, failed ones included. The shared pointers let handles outlive their
// cache entry.
std::map<std::string, std::shared_ptr<Sprite::Data>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite::Data>> cache;
  return cache;
}

// Ids start at 1, so the default 0 in Sprite::Data never equals one given out here.
uint64_t NextSpriteId() {
  static uint64_t next = 1;
  return next++;
}

bool ReadFile(const std::string& path, std::string& out) { return RegularFile::Read(path, out).ok(); }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Names come from stored data: keep them inside Assets/Sprites.
bool IsSafeName(const std::string& name) {
  // An empty or rooted name is refused before any path is built from it.
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  // The ".." test looks anywhere in the name, so "a..b" is refused as well as "../a".
  if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
  // Emoji names also hold a colon, but Make branches on their prefix before calling this.
  return name.find(':') == std::string::npos;
}

// Gives 0 for anything unusable, which sends SvgNativeSize on to the viewBox: "120px" yields 120,
// while "50%" and "-5" yield 0.
float ParseLength(const std::string& s) {
  // "120", "120px", "120.5": a number with an optional px; other units fall back.
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return 0;
  const std::string unit(end);
  if (!unit.empty() && unit != "px") return 0;
  return v > 0 ? v : 0;
}

// Never returns null. Kind starts as Missing and changes only once a usable picture is known, so
// each early return hands back a placeholder with its size already set.
std::shared_ptr<Sprite::Data> Make(const std::string& name) {
  auto d = std::make_shared<Sprite::Data>();
  d->name = name;
  d->id = NextSpriteId();

  if (name.rfind(kEmojiPrefix, 0) == 0) {
    size_t pos = std::string(kEmojiPrefix).size();
    d->codepoint = detail::DecodeUtf8(name, pos);
    if (d->codepoint == 0) {
      Log::Error("sprite \"" + name + "\": no emoji after \"emoji:\"; showing a placeholder");
      d->nativeSize = {kPlaceholderSize, kPlaceholderSize};
      return d;
    }
    d->kind = Sprite::Data::Kind::Emoji;
    // The whole rest of the name is kept, because a joined emoji has more code points than the
    // first one decoded above.
    d->emoji = name.substr(std::string(kEmojiPrefix).size());
    d->nativeSize = {kEmojiSize, kEmojiSize};
    return d;
  }

  d->nativeSize = {kPlaceholderSize, kPlaceholderSize};
  if (!IsSafeName(name)) {
    Log::Error("sprite \"" + name + "\": not a name under Assets/Sprites; showing a placeholder");
    return d;
  }
  std::vector<std::string> candidates;
  // A name with its extension has one candidate; a bare name tries .svg before .png.
  if (EndsWith(name, ".svg") || EndsWith(name, ".png")) {
    candidates.push_back(Resources::AssetPath("Sprites/" + name));
  } else {
    candidates.push_back(Resources::AssetPath("Sprites/" + name + ".svg"));
    candidates.push_back(Resources::AssetPath("Sprites/" + name + ".png"));
  }
  for (const std::string& path : candidates) {
    std::string bytes;
    if (!ReadFile(path, bytes)) continue;
    d->path = path;
    if (EndsWith(path, ".svg")) {
      const Vector2 size = detail::SvgNativeSize(bytes);
      if (size.x <= 0 || size.y <= 0) {
        Log::Error("sprite file " + path +
                   ": no <svg> size (width/height or viewBox); showing a placeholder");
        // A file that was read but has no usable size ends the search, so a PNG of the same name
        // is not tried after a bad SVG.
        return d;
      }
      d->kind = Sprite::Data::Kind::Svg;
      d->nativeSize = size;
    } else {
      const Vector2 size = detail::PngNativeSize(bytes);
      if (size.x <= 0 || size.y <= 0) {
        Log::Error("sprite file " + path + ": not a PNG image; showing a placeholder");
        return d;
      }
      d->kind = Sprite::Data::Kind::Png;
      d->nativeSize = size;
    }
    // Moved last, since the size functions above still read the bytes.
    d->bytes = std::move(bytes);
    return d;
  }
  d->path = candidates.front();
  Log::Error("sprite file not found: " + candidates.front() + "; showing a placeholder");
  return d;
}

}  // namespace

namespace detail {

// Returns 0 at the end of the string (or for a NUL byte) and U+FFFD for malformed input. Except at
// the end, pos always advances, so a loop over the text finishes.
char32_t DecodeUtf8(const std::string& s, size_t& pos) {
  if (pos >= s.size()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    cp = c & 0x1F;
    extra = 1;
  } else if ((c & 0xF0) == 0xE0) {
    cp = c & 0x0F;
    extra = 2;
  } else if ((c & 0xF8) == 0xF0) {
    cp = c & 0x07;
    extra = 3;
  } else {
    ++pos;  // a stray continuation byte: skip it
    return 0xFFFD;
  }
  // The sequence runs past the end: a three-byte lead at 6 in an 8-byte string needs index 8.
  if (pos + extra >= s.size()) {
    pos = s.size();
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char cc = byte(pos + i);
    if ((cc & 0xC0) != 0x80) {
      // Stops on the offending byte, so the next call reads it as a new lead.
      pos += i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: F0 9F 8D 8E goes 0, 0x1F, 0x7CD, 0x1F34E.
    cp = (cp << 6) | (cc & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

Vector2 SvgNativeSize(const std::string& svg) {
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  const size_t end = svg.find('>', start);
  if (end == std::string::npos) return {};
  const std::string tag = svg.substr(start, end - start);
  const auto attribute = [&](const char* attr) -> std::string {
    // The leading whitespace keeps "stroke-width" from matching as "width".
    const std::regex re(std::string("[\\s]") + attr + "\\s*=\\s*[\"']([^\"']*)[\"']");
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
  };
  float w = ParseLength(attribute("width"));
  float h = ParseLength(attribute("height"));
  if (w > 0 && h > 0) return {w, h};
  std::string box = attribute("viewBox");
  // Commas become spaces so that stream extraction can split the numbers: "0,0,64,32" gives 64 by
  // 32.
  for (char& ch : box)
    if (ch == ',') ch = ' ';
  std::istringstream in(box);
  float x = 0, y = 0, bw = 0, bh = 0;
  if (in >> x >> y >> bw >> bh && bw > 0 && bh > 0) return {bw, bh};
  return {};
}

Vector2 PngNativeSize(const std::string& b) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Width and height fill bytes 16 to 23, so a shorter string cannot hold them.
  if (b.size() < 24) return {};
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(b[i]) != kSignature[i]) return {};
  const auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Big-endian: 00 00 01 00 gives 256. The unsigned cast stops bytes from 0x80 up from
    // sign-extending over the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

// Existing handles keep their old data; the next Get of a name reads the file again and gives it a
// new id.
void ClearSpriteCache() { Cache().clear(); }

}  // namespace detail

Sprite Sprite::Get(const std::string& name) {
  Sprite s;
  auto& cache = Cache();
  auto it = cache.find(name);
  // Failures are cached too, so a missing file logs once and is not looked for again until the
  // cache is cleared.
  if (it == cache.end()) it = cache.emplace(name, Make(name)).first;
  s.data_ = it->second;
  return s;
}

const std::string& Sprite::name() const {
  // Static, so the reference returned for an unset sprite stays valid.
  static const std::string kEmpty;
  return data_ ? data_->name : kEmpty;
}

Vector2 Sprite::nativeSize() const { return data_ ? data_->nativeSize : Vector2{}; }

// An unset sprite is not a placeholder; only a failed lookup is.
bool Sprite::IsPlaceholder() const { return data_ && data_->kind == Data::Kind::Missing; }

}  // namespace engine
