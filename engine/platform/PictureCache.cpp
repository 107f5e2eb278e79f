/*
 * Keeps rasterised pictures on disk as raw RGBA files, so that a later run can load the pixels
 * instead of drawing them again. Setting a folder turns the cache on; loading and storing then
 * derive the same file name from the picture's source bytes and the wanted size. A miss or a
 * failed write is never fatal: loading returns nullptr and storing just gives up.
 */
#include "engine/platform/PictureCache.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteData.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Changes whenever a cached file would no longer match a fresh raster: this
// file's layout, or the rasteriser (SDL_image's version goes into the key).
constexpr uint64_t kFormat = 1;
constexpr char kMagic[4] = {'T', 'R', 'P', 'C'};
// A folder that grew past this many pictures starts again.
constexpr int kMostFiles = 2000;
constexpr int kLargestSide = 8192;

// An empty string means the cache is off; loading and storing both test for it first.
std::string& Folder() {
  static std::string folder;
  return folder;
}

// FNV-1a; h is passed in so that several buffers can be chained into one hash.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

// The name depends on content, so a changed source gets a new file and the old one stays until the
// folder is emptied. The size is spelled out beside the hash, as in "<hash>-720x1280.rgba".
std::string FileFor(const Sprite::Data& d, int width, int height) {
  const SDL_version* image = IMG_Linked_Version();
  uint64_t h = 0xCBF29CE484222325ull;
  h = Fnv(h, &kFormat, sizeof kFormat);
  h = Fnv(h, image, sizeof *image);
  h = Fnv(h, d.bytes.data(), d.bytes.size());
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(h), width, height);
  return (fs::path(Folder()) / name).string();
}

// Lowest byte first whatever the machine's byte order: 720 (0x2D0) becomes D0 02 00 00. GetU32
// reads the same order back.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void SetPictureCacheFolder(const std::string& folder) {
  Folder() = folder;
  if (folder.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("picture cache " + folder + " cannot be made (" + ec.message() + "); pictures are drawn anew");
    Folder().clear();
    return;
  }
  int files = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    ++files;
  // Exactly 2000 entries are kept; 2001 empty the folder. This is checked only here, not on each
  // store.
  if (files > kMostFiles)
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      fs::remove(it->path(), ec);
}

SDL_Surface* LoadCachedPicture(const Sprite::Data& d, int width, int height) {
  if (Folder().empty() || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
    return nullptr;
  const std::string file = FileFor(d, width, height);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return nullptr;
  const size_t pixels = static_cast<size_t>(width) * height * 4;
  // The header takes 12 bytes: magic, width, height. The one byte extra reveals a file that is too
  // long: a 2x2 picture needs 28 bytes, 29 are asked for, and only a count of exactly 28 is
  // accepted.
  std::string data(12 + pixels + 1, '\0');
  const size_t got = std::fread(data.data(), 1, data.size(), in);
  std::fclose(in);
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  // Anything but a whole file of this size is drawn anew (and written again).
  if (got != 12 + pixels || std::memcmp(p, kMagic, 4) != 0 || GetU32(p + 4) != static_cast<uint32_t>(width) ||
      GetU32(p + 8) != static_cast<uint32_t>(height))
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Copied row by row because a surface's pitch may be wider than width * 4, while the file has no
  // padding. The caller owns the returned surface.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                p + 12 + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  return s;
}

void StoreCachedPicture(const Sprite::Data& d, int width, int height, SDL_Surface* surface) {
  if (Folder().empty() || !surface || surface->w != width || surface->h != height || width > kLargestSide ||
      height > kLargestSide)
    return;
  // Converts to the byte order that loading expects; the caller's surface is left as it was and
  // only this copy is freed.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  std::string data(kMagic, 4);
  PutU32(data, static_cast<uint32_t>(width));
  PutU32(data, static_cast<uint32_t>(height));
  data.reserve(data.size() + static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    data.append(static_cast<const char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(width) * 4);
  SDL_FreeSurface(rgba);
  std::string error;
  if (!AtomicFile::Replace(FileFor(d, width, height), data, error)) {
    // Once: a full or read-only disk would say it for every picture.
    static bool told = false;
    if (!told) Log::Error("picture cache: " + error + "; pictures are drawn anew each run");
    told = true;
  }
}

}  // namespace engine
