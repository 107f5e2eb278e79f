/*
 * Draws the scene's cameras through one SDL renderer: texture cameras into their render textures,
 * the main camera into frame_, which Present then copies to the window. The drawing methods have
 * two modes: while signature_ is set they hash their arguments and grow the current part's bounds,
 * otherwise they issue SDL calls. FrameSignature fills parts_ and viewHash_ this way, and
 * RenderChanges compares them with what was last shown to repaint only the rectangles that differ,
 * so the signature has to be taken first. Positions go through view_, which SetView fills for each
 * camera before its drawables run; world y runs up and SDL rows run down.
 */
#include "engine/platform/SdlGraphics.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/platform/PictureCache.h"
#include "engine/platform/SdlTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/FillMesh.h"
#include "engine/render/LineMesh.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteData.h"

namespace engine {
namespace {

// The check comes before a new texture is added and uses "greater than", so the cache holds up to
// 401 entries before a miss empties it.
constexpr size_t kMaxSpriteTextures = 400;
const SDL_Color kLetterbox{16, 20, 24, 255};
const SDL_Color kMagenta{255, 0, 255, 255};

// Every live renderer. The platform may be freed at exit after this list
// (it lives in the engine's static), so the list marks when it is gone.
bool gLiveGone = false;
// The destructor runs at exit, when the static in Live() is destroyed; from then on gLiveGone
// keeps other code away from the dead vector.
struct LiveList {
  std::vector<SdlGraphics*> graphics;
  ~LiveList() { gLiveGone = true; }
};

// Built on the first call, which the first SdlGraphics makes. It must not be called once gLiveGone
// is true.
std::vector<SdlGraphics*>& Live() {
  static LiveList list;
  return list.graphics;
}

// The texture release hook. A texture can have a GPU copy in each live renderer, so all of them
// are told; a renderer without a copy ignores the call.
void ReleaseEverywhere(uint64_t id) {
  if (gLiveGone) return;
  for (SdlGraphics* g : Live()) g->Release(id);
}

// Clamps before rounding, so values outside 0 to 1 saturate instead of wrapping in the 8-bit cast:
// 0.5 gives 127.5 and rounds to 128, 1.7 gives 255.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// SVGs are rasterised at one of these widths (the next one up from the drawn
// size), so a scale tween reuses a few textures instead of making one a frame.
int RasterBucket(float pixels) {
  // Kept in ascending order because the first size that fits is taken: 100 pixels gives 128, and
  // exactly 96 gives 96.
  static const int kSizes[] = {16,  24,  32,  48,  64,  80,  96,  128,  160,  192,  256,
                               320, 384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 2048};
  for (int s : kSizes)
    if (pixels <= s) return s;
  // Larger pictures share the biggest raster and are stretched when drawn.
  return 2048;
}

float Length(Vector2 v) { return v.Magnitude(); }

// Every GPU copy of a render texture gets its own number, so pixels kept in
// one are never taken for those of another made later for the same texture.
uint64_t gNextGpuSerial = 1;

// Folds v into the running hash. The old hash takes part in the sum, so the order of the values
// matters as well as the values themselves.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// The float's exact bit pattern, for hashing. Any change counts, however small, and 0 and -0 give
// different results; values that should tolerate small moves are rounded by the caller instead.
uint64_t Bits(float f) {
  uint32_t u = 0;
  static_assert(sizeof u == sizeof f);
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

SdlGraphics::SdlGraphics(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<SdlText>(renderer)) {
  // Both modes leave the target's colour alone and change only its alpha. With a target alpha of
  // 0.8 and a mask alpha of 0.25, hideBlend_ leaves 0.8 x 0.75 = 0.6 and showBlend_ leaves 0.8 x
  // 0.25 = 0.2.
  hideBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
  showBlend_ =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // The mask needs a custom blend mode; the software renderer refuses it
  // (-1), and then masks run on the CPU with the same result.
  if (SDL_Texture* probe =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4)) {
    // Both modes have to be accepted, since a mask may need either. If the probe texture could not
    // be made, gpuMask_ keeps its initial value.
    gpuMask_ =
        SDL_SetTextureBlendMode(probe, hideBlend_) == 0 && SDL_SetTextureBlendMode(probe, showBlend_) == 0;
    SDL_DestroyTexture(probe);
  }
  // Chooses the half-texel inset in UvInset and the partial window update in PresentDamage.
  software_ = RendererName() == "software";
  Log::Info("renderer " + RendererName() + ": masks on the " +
            (gpuMask_ ? "GPU blend mode" : "CPU alpha plane"));
  // Registered before the hook is installed, so a texture released from here on also drops this
  // renderer's copy. The newest renderer becomes the current one.
  Live().push_back(this);
  detail::SetTextureReleaseHook(&ReleaseEverywhere);
  SetCurrent(this);
}

// Frees the textures but not renderer_, which has to be alive still: SDL destroys a renderer's
// textures along with it, and the calls below would then free them twice.
SdlGraphics::~SdlGraphics() {
  if (!gLiveGone) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The most recently made of the remaining renderers takes over, and the hook goes away with
    // the last one.
    if (Current() == this) SetCurrent(live.empty() ? nullptr : live.back());
    if (live.empty()) detail::SetTextureReleaseHook(nullptr);
  } else if (Current() == this) {
    SetCurrent(nullptr);
  }
  text_.reset();
  for (auto& [id, t] : gpuTextures_) SDL_DestroyTexture(t);
  for (auto& [k, t] : spriteTextures_)
    if (t) SDL_DestroyTexture(t);
  for (SDL_Texture* t : {frame_, scratch_, staging_, placeholder_})
    if (t) SDL_DestroyTexture(t);
}

// Gives "unknown" when SDL cannot tell, which then counts as a renderer other than the software
// one.
std::string SdlGraphics::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

// Drops this renderer's copy of a texture; an id it never drew is ignored. The next GpuTexture
// call for the same id would make a new, separate copy.
void SdlGraphics::Release(uint64_t textureId) {
  auto it = gpuTextures_.find(textureId);
  if (it == gpuTextures_.end()) return;
  // Unbound first, so the renderer is not left pointing at a texture that is about to be
  // destroyed.
  if (SDL_GetRenderTarget(renderer_) == it->second) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(it->second);
  gpuTextures_.erase(it);
  // Without a serial KeptKey returns 0, so nothing remembered about the destroyed copy can match.
  gpuSerials_.erase(textureId);
}

// ---- views and the frame ---------------------------------------------------

void SdlGraphics::SetView(const Camera* camera, int width, int height, int banner) {
  // At least one pixel each way, and the banner at least one row short of the height, so the
  // drawable height stays above zero and the scales below do too.
  view_.width = std::max(1, width);
  view_.height = std::max(1, height);
  banner = std::clamp(banner, 0, view_.height - 1);
  view_.banner = banner;
  const int drawable = view_.height - banner;
  // Measured from the bottom of the target, so the banner strip pushes the centre up. For 100 x
  // 200 with a banner of 40 the drawable height is 160 and the centre is (50, 120).
  view_.centrePixel = {view_.width / 2.f, banner + drawable / 2.f};
  if (camera) {
    view_.centre = camera->ViewCentre();
    view_.ppu = camera->PixelsPerUnit(view_.width, drawable);
  } else {
    view_.centre = {};
    // Without a camera the whole canvas has to fit, so the tighter of the two directions sets the
    // scale.
    view_.ppu = std::min(view_.width / Screen::kCanvasWidth, drawable / Screen::kCanvasHeight) *
                Screen::kUnitsPerWorldUnit;
  }
}

// Identifies the pixels now held in a render texture: which GPU copy, how often it was cleared and
// the view it is drawn with. If any of these changes, the key changes and strokes remembered under
// the old key no longer count as drawn.
uint64_t SdlGraphics::KeptKey(const RenderTexture& texture) const {
  const auto serial = gpuSerials_.find(texture.id());
  if (serial == gpuSerials_.end()) return 0;
  uint64_t h = Mix(0, serial->second);
  h = Mix(h, texture.clearCount());
  for (float f : {view_.centre.x, view_.centre.y, view_.ppu}) h = Mix(h, Bits(f));
  h = Mix(h, static_cast<uint64_t>(view_.width) << 32 | static_cast<uint32_t>(view_.height));
  // 0 is reserved for "no kept pixels", so a hash that happens to be 0 is moved to 1.
  return h == 0 ? 1 : h;
}

// Used for drawing and for FrameSignature's texture cameras alike; whether signature_ is set
// decides what the drawables' calls do.
void SdlGraphics::DrawCamera(const Camera* camera) {
  for (Drawable* d : CollectDrawables(Scene::Active(), camera)) d->Draw(*this);
}

// Returns tex at the current view's size, remaking it when the size differs, which loses its
// contents. It takes the pointer by reference so that the member follows the replacement. format
// and access count only when a texture is made, so a given member should be asked for with the
// same ones each time.
SDL_Texture* SdlGraphics::EnsureTarget(SDL_Texture*& tex, int access, Uint32 format) {
  int w = 0, h = 0;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  if (!tex || w != view_.width || h != view_.height) {
    if (tex) SDL_DestroyTexture(tex);
    tex = SDL_CreateTexture(renderer_, format, access, view_.width, view_.height);
    if (!tex) {
      Log::Error(std::string("could not make a ") + std::to_string(view_.width) + "x" +
                 std::to_string(view_.height) + " texture: " + SDL_GetError());
      return nullptr;
    }
    // Blending is the resting state of the textures here; methods that switch to another mode for
    // a copy put this one back.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  return tex;
}

// Draws one camera into its render texture and leaves that texture bound, so the caller has to
// bind the next target. A clear requested on the texture is carried out inside GpuTexture, before
// anything is drawn.
void SdlGraphics::RenderTextureCamera(Camera* cam) {
  SDL_Texture* target = GpuTexture(*cam->targetTexture);
  if (!target) return;
  SDL_SetRenderTarget(renderer_, target);
  SetView(cam, cam->targetTexture->width(), cam->targetTexture->height());
  if (cam->clearFlags == CameraClearFlags::SolidColor) {
    const SDL_Color c = ToSdl(cam->backgroundColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }
  // A camera that never clears keeps what it drew: strokes add only what is new.
  keptTarget_ = cam->clearFlags == CameraClearFlags::Nothing ? KeptKey(*cam->targetTexture) : 0;
  DrawCamera(cam);
  // The key belongs to this camera's drawables only; left set, it would be seen by whatever is
  // drawn next on another target.
  keptTarget_ = 0;
}

// Brings only the never-clearing cameras up to date, without a main pass. Their textures
// accumulate, so strokes can be added here and stay for later frames.
void SdlGraphics::RenderKeptTargets() {
  bool drew = false;
  for (Camera* cam : TextureCameras()) {
    if (cam->clearFlags != CameraClearFlags::Nothing) continue;
    RenderTextureCamera(cam);
    drew = true;
  }
  if (drew) SDL_SetRenderTarget(renderer_, nullptr);
}

// Points view_ at the window and returns its size and banner height. Both drawing and the
// signature use it, so positions are hashed with the same mapping they are drawn with.
void SdlGraphics::SetMainView(int* outW, int* outH, int* banner) {
  // Back on the window first: with a texture still bound, SDL reports the
  // texture's size as the output size.
  SDL_SetRenderTarget(renderer_, nullptr);
  *outW = 0;
  *outH = 0;
  SDL_GetRendererOutputSize(renderer_, outW, outH);
  *banner = std::clamp(Screen::Banner(), 0, std::max(0, *outH - 1));
  SetView(Camera::main(), *outW, *outH, *banner);
}

void SdlGraphics::RenderFrame() {
  stale_ = false;
  ++framesDrawn_;
  // Texture cameras go first because the main pass may show their textures.
  for (Camera* cam : TextureCameras()) RenderTextureCamera(cam);
  DrawMainPass(nullptr);
  // What FrameSignature last gathered becomes the baseline for the next RenderChanges, and
  // damageWhole_ makes Present copy the full frame.
  shownParts_ = parts_;
  shownViewHash_ = viewHash_;
  damageWhole_ = true;
}

// Repaints what differs from the last shown frame. Texture cameras are not redrawn on the partial
// path: their draw calls are part of viewHash_, so a change in them leads to the full RenderFrame.
// Parts are compared by index, so a different count also falls back to a full frame. view_ must
// still be the main view that FrameSignature left.
void SdlGraphics::RenderChanges() {
  if (viewHash_ != shownViewHash_ || parts_.size() != shownParts_.size()) return RenderFrame();
  const SDL_Rect whole{0, 0, view_.width, view_.height};
  // Each changed drawable's old and new bounds, two pixels more on each
  // side: filtering and rounding reach past a quad.
  std::vector<SDL_Rect> regions;
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].hash == shownParts_[i].hash) continue;
    const Part& now = parts_[i];
    const Part& was = shownParts_[i];
    const float minX = std::min(now.minX, was.minX), minY = std::min(now.minY, was.minY);
    const float maxX = std::max(now.maxX, was.maxX), maxY = std::max(now.maxY, was.maxY);
    // A minimum above the maximum means that no pixel was recorded for this drawable in either
    // state.
    if (minX > maxX || minY > maxY) continue;
    SDL_Rect r;
    // Limited before the cast, because converting a float outside int's range is undefined. Bounds
    // of 10.3 to 20.6 give x = 10 - 2 = 8 and, further down, w = 21 + 2 - 8 = 15.
    r.x = static_cast<int>(std::floor(std::max(minX, -1e6f))) - 2;
    r.y = static_cast<int>(std::floor(std::max(minY, -1e6f))) - 2;
    r.w = static_cast<int>(std::ceil(std::min(maxX, 1e6f))) + 2 - r.x;
    r.h = static_cast<int>(std::ceil(std::min(maxY, 1e6f))) + 2 - r.y;
    SDL_Rect clipped;
    if (SDL_IntersectRect(&r, &whole, &clipped)) regions.push_back(clipped);
  }
  // Taken over even if no region is left, or the next call would compare against a state older
  // than the one on screen.
  shownParts_ = parts_;
  damageWhole_ = false;
  damage_ = MergeRegions(std::move(regions));
  if (damage_.empty()) return;  // nothing that shows moved
  ++framesDrawn_;
  // Each region is a full pass clipped to it, background included, so pixels a drawable has moved
  // away from are covered again.
  for (const SDL_Rect& region : damage_) DrawMainPass(&region);
}

// Changes far apart (a swaying picture at the top, a wiggling button at the
// bottom) stay separate rectangles, so the space between them is neither
// drawn nor sent; rectangles that touch or nearly do become one.
std::vector<SDL_Rect> SdlGraphics::MergeRegions(std::vector<SDL_Rect> regions) {
  constexpr int kNear = 16;    // pixels: closer than this is drawn as one
  constexpr size_t kMost = 6;  // more separate rectangles cost more than they save
  // Starts over after each merge: the union may now reach rectangles that were already passed
  // over, and the erase has shifted the indices. It ends because each merge removes one rectangle.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < regions.size() && !merged; ++i)
      for (size_t j = i + 1; j < regions.size() && !merged; ++j) {
        // Only one of the pair is grown. With one ending at x = 10, another starting at 20 is
        // joined; one starting at 26 is not, as the grown edge only touches it.
        const SDL_Rect grown{regions[i].x - kNear, regions[i].y - kNear, regions[i].w + 2 * kNear,
                             regions[i].h + 2 * kNear};
        if (!SDL_HasIntersection(&grown, &regions[j])) continue;
        SDL_UnionRect(&regions[i], &regions[j], &regions[i]);
        // j is greater than i, so the erase does not move the merged rectangle at i.
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  if (regions.size() > kMost) {
    // Too many pieces collapse into one bounding box, even though that repaints the space between
    // them.
    for (size_t i = 1; i < regions.size(); ++i) SDL_UnionRect(&regions[0], &regions[i], &regions[0]);
    regions.resize(1);
  }
  return regions;
}

// Draws the main camera into frame_, either whole (region is null) or only inside region. The
// window itself is untouched until Present.
void SdlGraphics::DrawMainPass(const SDL_Rect* region) {
  int outW = 0, outH = 0, banner = 0;
  SetMainView(&outW, &outH, &banner);
  const Camera* main = Camera::main();
  if (!EnsureTarget(frame_, SDL_TEXTUREACCESS_TARGET, SDL_PIXELFORMAT_ARGB8888)) return;
  SDL_SetRenderTarget(renderer_, frame_);
  const SDL_Rect whole{0, 0, view_.width, view_.height};
  SDL_Rect area = whole;
  if (region && !SDL_IntersectRect(region, &whole, &area)) {
    SDL_SetRenderTarget(renderer_, nullptr);
    return;
  }
  // The clip protects the rest of frame_, which on a partial pass has to keep the pixels of the
  // last frame.
  SDL_RenderSetClipRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
  SDL_RenderFillRect(renderer_, &area);

  // The canvas fills the window above the banner strip; nothing is drawn
  // over the strip.
  const SDL_Rect canvas{0, 0, view_.width, view_.height - banner};
  // Without a main camera a fixed background colour is used. Alpha is written as 255, whatever the
  // camera's colour says.
  const SDL_Color bg = main ? ToSdl(main->backgroundColor) : SDL_Color{38, 50, 56, 255};
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, &canvas);
  // Below the canvas only the banner draws, in the strip.
  SDL_Rect clip = canvas;
  // The canvas starts at the top, so this stretches the clip down to the window's bottom edge and
  // lets the banner's own drawables reach the strip.
  if (banner > 0) clip.h = outH - canvas.y;
  SDL_Rect drawn = clip;
  if (SDL_IntersectRect(&clip, &area, &drawn)) {
    SDL_RenderSetClipRect(renderer_, &drawn);
    if (!region) {
      DrawCamera(main);
    } else {
      // Only the drawables that reach into the region: the others would
      // draw nothing in it, and the software renderer pays for each call.
      const std::vector<Drawable*> drawables = CollectDrawables(Scene::Active(), main);
      // parts_ and this list come from the same collection call, so index i means the same
      // drawable only while the counts agree; otherwise everything is drawn.
      const bool known = drawables.size() == parts_.size();
      for (size_t i = 0; i < drawables.size(); ++i) {
        const Part* p = known ? &parts_[i] : nullptr;
        // Culling on the bounds FrameSignature recorded, with the same two pixels of slack that
        // RenderChanges adds to its regions. Bounds that are too small would leave holes in the
        // repainted area.
        if (p && (p->maxX < drawn.x - 2 || p->minX > drawn.x + drawn.w + 2 || p->maxY < drawn.y - 2 ||
                  p->minY > drawn.y + drawn.h + 2))
          continue;
        drawables[i]->Draw(*this);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
}

// ---- the frame's signature ---------------------------------------------------
// The same walk as RenderFrame, with every draw call hashed instead of drawn.
// Positions are hashed where they land on the target, to a quarter pixel,
// and colours as the 8-bit channels drawn: a slow sway that moves a picture
// by a hundredth of a pixel a frame is drawn again only once the move shows.

void SdlGraphics::Hash(uint64_t v) { *signature_ = Mix(*signature_, v); }
void SdlGraphics::Hash(float f) { Hash(Bits(f)); }
// Records the point in the part's bounds, with y turned to SDL's downward rows, and then hashes it
// in quarter pixels: x = 10.00 and 10.10 both give 40, while 10.13 gives 41.
void SdlGraphics::Hash(Vector2 world) {
  const Vector2 pixel = WorldToTargetPixel(world);
  Grow(pixel.x, view_.height - pixel.y);
  const Vector2 p = pixel * 4.f;
  // Clamped because rounding a value too large for the integer type has no defined result.
  Hash(static_cast<uint64_t>(std::llround(std::clamp(p.x, -1e9f, 1e9f))));
  Hash(static_cast<uint64_t>(std::llround(std::clamp(p.y, -1e9f, 1e9f))));
}
// Does nothing for texture cameras, which have no part_. Infinite or NaN coordinates are skipped,
// so one bad point cannot spoil the bounds.
void SdlGraphics::Grow(float x, float y) {
  if (!part_ || !std::isfinite(x) || !std::isfinite(y)) return;
  part_->minX = std::min(part_->minX, x);
  part_->maxX = std::max(part_->maxX, x);
  part_->minY = std::min(part_->minY, y);
  part_->maxY = std::max(part_->maxY, y);
}
void SdlGraphics::Hash(const Color& c) {
  const SDL_Color s = ToSdl(c);
  Hash(static_cast<uint64_t>(s.r) << 24 | s.g << 16 | s.b << 8 | s.a);
}
void SdlGraphics::Hash(const Quad& q) {
  for (const Vector2& c : q.corners) Hash(c);
}
void SdlGraphics::Hash(const Texture* texture) {
  // A missing texture still adds a value, so the sequence of hashed values stays distinct from one
  // with a texture.
  if (!texture) return Hash(uint64_t{0});
  Hash(texture->id());
  // A render texture's pixels come from its camera, hashed with it; a clear
  // empties it at once.
  if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) Hash(rt->clearCount());
}
void SdlGraphics::Hash(const SpriteDraw& d) {
  // The sprite is told apart by the address of its data, not by its contents.
  Hash(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(d.sprite.data())));
  Hash(d.texture.get());
  Hash(d.quad);
  Hash(d.color);
  // The three switches take the lowest bits, with the fill origin and the method shifted above
  // them.
  Hash(static_cast<uint64_t>(d.fillMethod) << 8 | static_cast<uint64_t>(d.fillOrigin) << 4 |
       (d.fillClockwise ? 4u : 0u) | (d.flipX ? 2u : 0u) | (d.flipY ? 1u : 0u));
  // The fill is compared in steps of 1/4096, so 0.5 gives 2048 and smaller changes do not cause a
  // redraw.
  Hash(static_cast<uint64_t>(std::lround(std::clamp(d.fillAmount, 0.f, 1.f) * 4096)));
}

// Hashes everything the next frame would show and returns the total. It also leaves viewHash_,
// parts_ and the main view behind for RenderFrame and RenderChanges, and unbinds any render
// target.
uint64_t SdlGraphics::FrameSignature() {
  uint64_t h = 0;
  signature_ = &h;
  for (Camera* cam : TextureCameras()) {
    Hash(cam->targetTexture.get());
    Hash(static_cast<uint64_t>(cam->clearFlags));
    Hash(cam->backgroundColor);
    SetView(cam, cam->targetTexture->width(), cam->targetTexture->height());
    Hash(view_.centre.x);
    Hash(view_.centre.y);
    Hash(view_.ppu);
    DrawCamera(cam);
  }
  int outW = 0, outH = 0, banner = 0;
  // Has to come before the main camera's drawables are hashed, because their positions and bounds
  // are computed through view_.
  SetMainView(&outW, &outH, &banner);
  Hash(static_cast<uint64_t>(outW) << 32 | static_cast<uint32_t>(outH));
  Hash(static_cast<uint64_t>(banner));
  Hash(view_.centre.x);
  Hash(view_.centre.y);
  Hash(view_.ppu);
  if (const Camera* main = Camera::main()) Hash(main->backgroundColor);
  // Present shifts the picture by whole pixels.
  const Vector2 nudge = Device::NudgeOffset();
  Hash(static_cast<uint64_t>(std::lround(nudge.x)) << 32 ^ static_cast<uint64_t>(std::lround(nudge.y)));
  // Taken before the main camera's drawables are added, so a change in one of them shows only in
  // its part and does not force a full frame.
  viewHash_ = h;

  // Each of the main camera's drawables on its own, with the pixels it covers.
  parts_.clear();
  for (Drawable* d : CollectDrawables(Scene::Active(), Camera::main())) {
    Part part;
    // Each drawable hashes into its own part, starting from that part's initial value; the running
    // total then takes in the finished part hash.
    signature_ = &part.hash;
    part_ = &part;
    d->Draw(*this);
    part_ = nullptr;
    h = Mix(h, part.hash);
    parts_.push_back(part);
  }
  // Returns the drawing methods to real drawing. Left set, it would point at a local that is gone
  // and no picture would be drawn.
  signature_ = nullptr;
  return h;
}

void SdlGraphics::Present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  // A buzz on a device without a rumble motor shakes the picture instead.
  const Vector2 nudge = Device::NudgeOffset();
  // The offset's y runs up and SDL's runs down, hence the minus sign. Offsets that round to zero
  // count as no shake.
  const SDL_Point shift{static_cast<int>(std::lround(nudge.x)), static_cast<int>(std::lround(-nudge.y))};
  if (shift.x == 0 && shift.y == 0 && PresentDamage()) return;
  // The frame covers the whole window unless it is shaken aside.
  if (!frame_ || shift.x != 0 || shift.y != 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (frame_) {
    // Copied without blending, so the frame's alpha has no effect on the window.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Stretched to the current output size, so a frame drawn before a resize still fills the
    // window.
    const SDL_Rect dest{shift.x, shift.y, outW, outH};
    SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderPresent(renderer_);
}

// Returns true when the window is up to date and Present has nothing left to do, false when the
// whole frame has to be shown.
bool SdlGraphics::PresentDamage() {
  // The software renderer draws straight into the window's surface, which
  // keeps the last frame: only the changed rectangle is copied there and
  // sent to the display, not the whole window every frame.
  if (!software_ || damageWhole_ || !frame_) return false;
  int outW = 0, outH = 0, frameW = 0, frameH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_QueryTexture(frame_, nullptr, nullptr, &frameW, &frameH);
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // The copies below use the same rectangle as source and destination, which is right only while
  // frame and window have the same size.
  if (!window || outW != frameW || outH != frameH) return false;
  damageWhole_ = true;  // until the next frame says what it changed
  if (damage_.empty()) return true;
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : damage_) SDL_RenderCopy(renderer_, frame_, &r, &r);
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_BLEND);
  // SDL may queue render commands; they have to reach the window's surface before its rectangles
  // are sent to the display.
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window, damage_.data(), static_cast<int>(damage_.size())) == 0)
    return true;
  // The surface went away (a resize on its way): show the whole frame.
  damageWhole_ = true;
  return false;
}

// The result is in pixels from the bottom-left corner with y up; callers turn y over for SDL. With
// the centre at (0, 0), 100 pixels per unit and centrePixel (400, 300), world (1, 0.5) lands on
// (500, 350).
Vector2 SdlGraphics::WorldToTargetPixel(Vector2 world) const {
  return (world - view_.centre) * view_.ppu + view_.centrePixel;
}

Quad SdlGraphics::ViewQuad() const {
  // The part of the target the camera draws: the ad strip is not in it, so a
  // screen-sized mask texture lines up with the picture above the strip.
  const Vector2 bl = view_.centre - (view_.centrePixel - Vector2{0, float(view_.banner)}) / view_.ppu;
  // For a 100 x 200 target with a banner of 40 and 10 pixels per unit, the corner lies (50, 80) /
  // 10 = (5, 8) below and left of the centre and the size is 10 x 16, so the quad is symmetric
  // about the view's centre.
  return Quad::FromRect({bl.x, bl.y, view_.width / view_.ppu, (view_.height - view_.banner) / view_.ppu});
}

SDL_Vertex SdlGraphics::ToVertex(Vector2 world, const SDL_Color& c, Vector2 uv) const {
  const Vector2 p = WorldToTargetPixel(world);
  SDL_Vertex v;
  v.position = {p.x, view_.height - p.y};
  v.color = c;
  v.tex_coord = {uv.x, uv.y};
  return v;
}

// ---- textures -----------------------------------------------------------------

SDL_Texture* SdlGraphics::GpuTexture(const Texture& texture) {
  // Finds this renderer's copy of the texture, making it on first use. gpuTextures_ owns it until
  // Release or the destructor; null means SDL could not make it, and the next call tries again.
  auto it = gpuTextures_.find(texture.id());
  SDL_Texture* tex = it == gpuTextures_.end() ? nullptr : it->second;
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture.width(),
                            texture.height());
    if (!tex) {
      Log::Error("could not make a " + std::to_string(texture.width()) + "x" +
                 std::to_string(texture.height()) + " render texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    gpuTextures_[texture.id()] = tex;
    gpuSerials_[texture.id()] = gNextGpuSerial++;
  }
  const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
  // Taking the request consumes it, so the clear happens once, at the first use after it was asked
  // for. This can be in the middle of another target's drawing, so that target is bound again
  // afterwards.
  if (rt && rt->TakeClearRequest()) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
  }
  return tex;
}

// Made when first needed and shared by all sprites that fail. It can still be null if SDL cannot
// make it, so DrawPicture checks once more.
SDL_Texture* SdlGraphics::Placeholder() {
  if (!placeholder_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, kMagenta.r, kMagenta.g, kMagenta.b, 255));
    placeholder_ = TextureFromSurface(renderer_, s);
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
  }
  return placeholder_;
}

// Finds or makes the texture for a sprite drawn at this pixel size. The texture stays owned by the
// cache, and a later miss may flush it, so callers use it at once and do not keep it.
SDL_Texture* SdlGraphics::SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight) {
  const Sprite::Data* d = sprite.data();
  // Failed sprites are remembered by id, so the read is not repeated and the error is logged once
  // rather than each frame.
  if (!d || d->kind == Sprite::Data::Kind::Missing || spriteFailed_.count(d->id)) return Placeholder();
  if (d->kind == Sprite::Data::Kind::Emoji) {
    SDL_Texture* t = text_->EmojiTexture(d->emoji);
    if (t) return t;
    spriteFailed_[d->id] = true;
    Log::Error("sprite \"" + d->name + "\": the emoji font has no such glyph; showing a placeholder");
    return Placeholder();
  }
  int width = 0;
  int height = 0;
  if (d->kind == Sprite::Data::Kind::Svg) {
    // The longer side gets the bucket and the other follows from the shape: a 200 x 100 picture
    // drawn 90 pixels wide gets width 96 and height 96 x 0.5 = 48.
    const bool wide = d->nativeSize.x >= d->nativeSize.y;
    const int bucket = RasterBucket(wide ? pixelWidth : pixelHeight);
    const float aspect = d->nativeSize.y / d->nativeSize.x;
    width = wide ? bucket : std::max(1, static_cast<int>(std::lround(bucket / aspect)));
    height = wide ? std::max(1, static_cast<int>(std::lround(bucket * aspect))) : bucket;
  }
  // The width is enough as a key, since the height follows from it through the sprite's shape.
  // Other images keep width 0 and so have one texture for all sizes.
  const auto key = std::make_pair(d->id, width);
  if (auto it = spriteTextures_.find(key); it != spriteTextures_.end()) return it->second;
  // Everything is dropped at once instead of tracking use; sprites still on screen are made again
  // as they are drawn.
  if (spriteTextures_.size() > kMaxSpriteTextures) {
    for (auto& [k, t] : spriteTextures_)
      if (t) SDL_DestroyTexture(t);
    spriteTextures_.clear();
  }
  const bool svg = d->kind == Sprite::Data::Kind::Svg;
  SDL_Surface* surface = svg ? LoadCachedPicture(*d, width, height) : nullptr;
  if (!surface) {
    // SDL reads the sprite's bytes in place, so they have to stay put until the stream is closed
    // below. Neither loader closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(d->bytes.data(), static_cast<int>(d->bytes.size()));
    if (rw) surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    if (rw) SDL_RWclose(rw);
    if (svg && surface) StoreCachedPicture(*d, width, height, surface);
  }
  SDL_Texture* tex = TextureFromSurface(renderer_, surface);
  if (!tex) {
    spriteFailed_[d->id] = true;
    Log::Error("sprite file " + d->path + " could not be read (" + IMG_GetError() +
               "); showing a placeholder");
    return Placeholder();
  }
  spriteTextures_[key] = tex;
  return tex;
}

// ---- drawing ------------------------------------------------------------------

void SdlGraphics::DrawPicture(const SpriteDraw& d, SDL_BlendMode blend) {
  // Corner 0 is the bottom-left, 1 the top-left and 3 the bottom-right. The two edges from corner
  // 0 describe the picture; corner 2 is not read, so the quad is taken to be a parallelogram.
  const Vector2 c0 = d.quad.corners[0];
  const Vector2 up = d.quad.corners[1] - c0;
  const Vector2 right = d.quad.corners[3] - c0;
  SDL_Texture* tex = nullptr;
  if (d.texture) {
    tex = GpuTexture(*d.texture);
  } else if (d.sprite.IsSet()) {
    // Edge lengths are used rather than the bounding box, so rotating a picture does not change
    // which raster it gets.
    tex = SpriteTexture(d.sprite, Length(right) * view_.ppu, Length(up) * view_.ppu);
  }
  if (!tex) tex = Placeholder();
  if (!tex) return;
  const SDL_Color color = ToSdl(d.color);
  const bool whole = d.fillMethod == FillMethod::None || d.fillAmount >= 1;
  // Mirrored or turned quads fail this test and go through the triangles below, as do partly
  // filled pictures.
  if (whole && std::fabs(up.x) < 1e-6f && std::fabs(right.y) < 1e-6f && right.x > 0 && up.y > 0) {
    // An upright picture is a plain copy: cheaper, and the software
    // renderer's triangles misread the last texel row of a full texture.
    const Vector2 bl = WorldToTargetPixel(c0);
    // SDL wants the top edge: in a view 600 high, a picture 50 high with its bottom at y = 100
    // starts at row 600 - 100 - 50 = 450.
    const SDL_FRect dst{bl.x, view_.height - bl.y - up.y * view_.ppu, right.x * view_.ppu, up.y * view_.ppu};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Tint, alpha and blend mode are stored on the texture, which other draws share, so they are
    // put back to neutral.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  const std::vector<Vector2> tris = FillTriangles(d.fillMethod, d.fillOrigin, d.fillAmount, d.fillClockwise);
  if (tris.empty()) return;
  const Vector2 inset = UvInset(tex);
  std::vector<SDL_Vertex> verts;
  verts.reserve(tris.size());
  for (const Vector2& uv : tris) {
    // The fill's points lie in the unit square with y up and are carried along the two edges, so a
    // partial fill follows rotation and skew.
    const Vector2 world = c0 + right * uv.x + up * uv.y;
    // Texture rows run down, so v is turned over unless flipY already asks for that. Flips affect
    // only the texture, not the filled area.
    const Vector2 tc{d.flipX ? 1 - uv.x : uv.x, d.flipY ? uv.y : 1 - uv.y};
    // Squeezes the texture coordinates in from both edges: for a texture 10 texels wide the inset
    // is 0.05, so 0 becomes 0.05 and 1 becomes 0.95.
    verts.push_back(
        ToVertex(world, color, {inset.x + tc.x * (1 - 2 * inset.x), inset.y + tc.y * (1 - 2 * inset.y)}));
  }
  SDL_SetTextureBlendMode(tex, blend);
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

Vector2 SdlGraphics::UvInset(SDL_Texture* tex) const {
  // The software renderer reads one texel past the edge at uv 1; half a
  // texel in keeps it inside. Other renderers clamp and need nothing.
  if (!software_ || !tex) return {};
  int w = 0, h = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  return {w > 0 ? 0.5f / w : 0.f, h > 0 ? 0.5f / h : 0.f};
}

void SdlGraphics::DrawSprite(const SpriteDraw& draw) {
  if (signature_) {
    // Each kind of draw starts with its own number, so two kinds that carry the same values do not
    // hash alike.
    Hash(uint64_t{1});
    return Hash(draw);
  }
  DrawPicture(draw, SDL_BLENDMODE_BLEND);
}

void SdlGraphics::DrawTriangles(const std::vector<Vertex>& vertices, const Texture* texture) {
  // Checked before the signature branch, so a call that draws nothing does not count as a change
  // either.
  if (vertices.size() < 3) return;
  if (signature_) {
    Hash(uint64_t{2});
    Hash(texture);
    for (const Vertex& v : vertices) {
      Hash(v.position);
      Hash(v.color);
      Hash(v.uv.x);
      Hash(v.uv.y);
    }
    return;
  }
  SDL_Texture* tex = texture ? GpuTexture(*texture) : nullptr;
  std::vector<SDL_Vertex> verts;
  verts.reserve(vertices.size());
  const size_t whole = vertices.size() / 3 * 3;  // a trailing partial triangle is dropped
  for (size_t i = 0; i < whole; ++i)
    verts.push_back(ToVertex(vertices[i].position, ToSdl(vertices[i].color), vertices[i].uv));
  // This mode applies to triangles without a texture; with one, SDL uses the texture's own blend
  // mode, set when it was made.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlGraphics::DrawPolyline(const std::vector<Vector2>& points, float width, Color color, bool startCap) {
  // Written as a negation so that a NaN width is rejected along with zero and negative ones.
  if (points.empty() || !(width > 0)) return;
  if (signature_) {
    Hash(uint64_t{startCap ? 3u : 13u});
    Hash(static_cast<uint64_t>(std::lround(std::clamp(width * view_.ppu * 4, 0.f, 1e9f))));
    Hash(color);
    for (const Vector2& p : points) Hash(p);
    if (part_) {
      // The hashed points are the line's middle, so the bounds are widened by half the stroke on
      // each side.
      const float half = width * view_.ppu / 2;
      Grow(part_->minX - half, part_->minY - half);
      Grow(part_->maxX + half, part_->maxY + half);
    }
    return;
  }
  std::vector<Vector2> pixels;
  pixels.reserve(points.size());
  for (const Vector2& p : points) pixels.push_back(WorldToTargetPixel(p));
  const float widthPx = width * view_.ppu;
  // Built in pixels, not world units, so the number of segments in round parts can follow the size
  // on the target.
  const std::vector<Vector2> tris = LineTriangles(pixels, widthPx, DiscSegments(widthPx / 2), startCap);
  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> verts;
  verts.reserve(tris.size());
  for (const Vector2& p : tris) {
    SDL_Vertex v;
    // The points are already in target pixels, so only y is turned over; ToVertex would apply the
    // view a second time.
    v.position = {p.x, view_.height - p.y};
    v.color = c;
    v.tex_coord = {0, 0};
    verts.push_back(v);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlGraphics::DrawText(const std::string& utf8, const TextStyle& style, const Quad& box) {
  if (utf8.empty()) return;
  if (signature_) {
    Hash(uint64_t{4});
    Hash(static_cast<uint64_t>(std::hash<std::string>{}(utf8)));
    Hash(static_cast<uint64_t>(std::lround(std::clamp(style.fontSize * view_.ppu * 4, 0.f, 1e9f))));
    Hash(style.color);
    Hash(style.lineSpacing);
    Hash(static_cast<uint64_t>(style.fontStyle) << 8 | static_cast<uint64_t>(style.align) << 4 |
         static_cast<uint64_t>(style.verticalAlign) << 1 | (style.wrap ? 1u : 0u));
    Hash(box);
    // Glyphs may reach past a box too small for them: a margin of a line.
    if (part_) {
      // Bounds feed both the repainted regions and the culling in DrawMainPass, so text that
      // spills past them would be cut off or left behind.
      const float line = style.fontSize * view_.ppu / Screen::kUnitsPerWorldUnit * 1.5f;
      Grow(part_->minX - line, part_->minY - line);
      Grow(part_->maxX + line, part_->maxY + line);
    }
    return;
  }
  const float pxPerCanvasUnit = view_.ppu / Screen::kUnitsPerWorldUnit;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize * pxPerCanvasUnit)), 1, 512);
  // The box in pixels, y down from its top-left corner, as the layout has it.
  const Vector2 tl = WorldToTargetPixel(box.corners[1]);
  const Vector2 tr = WorldToTargetPixel(box.corners[2]);
  const Vector2 bl = WorldToTargetPixel(box.corners[0]);
  const float boxW = Length(tr - tl), boxH = Length(bl - tl);
  if (boxW < 1e-3f || boxH < 1e-3f) return;
  // Unit steps along the box's top edge and down its left side. Placing the runs with these makes
  // the text turn with its box; an empty box has returned above, as it would divide by zero.
  const Vector2 ux = (tr - tl) / boxW, uy = (bl - tl) / boxH;
  const SdlText::Layout& layout =
      text_->GetLayout(utf8, style.fontStyle, pixelSize, style.wrap ? boxW : 0, style.lineSpacing);
  float top = 0;
  // Text taller than its box gets a negative top and spills equally at both ends: a height of 60
  // in a box of 40 starts at -10.
  if (style.verticalAlign == TextVAlign::Middle) top = (boxH - layout.height) / 2;
  if (style.verticalAlign == TextVAlign::Bottom) top = boxH - layout.height;
  const SDL_Color tint = ToSdl(style.color);
  // Emoji keep their own colours and take only the text's opacity.
  const SDL_Color emojiTint{255, 255, 255, tint.a};
  for (const SdlText::Run& run : layout.runs) {
    SDL_Texture* tex = text_->RunTexture(run, style.fontStyle, pixelSize);
    if (!tex) continue;
    const float lineW =
        run.line < static_cast<int>(layout.lineWidths.size()) ? layout.lineWidths[run.line] : 0;
    float left = 0;
    if (style.align == TextAlign::Center) left = (boxW - lineW) / 2;
    if (style.align == TextAlign::Right) left = boxW - lineW;
    int texW = 0, texH = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    // Glyph runs keep their texture's pixel size; emoji scale to the run.
    const float w = run.face == SdlText::Face::Emoji ? run.w : static_cast<float>(texW);
    const float h = run.face == SdlText::Face::Emoji ? run.h : static_cast<float>(texH);
    const Vector2 o = tl + ux * (left + run.x) + uy * (top + run.y);
    const Vector2 corners[4] = {o, o + ux * w, o + ux * w + uy * h, o + uy * h};
    const Vector2 in = UvInset(tex);
    const Vector2 uvs[4] = {{in.x, in.y}, {1 - in.x, in.y}, {1 - in.x, 1 - in.y}, {in.x, 1 - in.y}};
    const SDL_Color c = run.face == SdlText::Face::Emoji ? emojiTint : tint;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = {corners[i].x, view_.height - corners[i].y};
      v[i].color = c;
      v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
  }
}

// Measures at the font size itself, without the view's scale, so the result does not depend on the
// window or the camera.
Vector2 SdlGraphics::MeasureText(const std::string& utf8, const TextStyle& style, float wrapWidth) {
  const int pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, 512);
  const SdlText::Layout& layout =
      text_->GetLayout(utf8, style.fontStyle, pixelSize, wrapWidth, style.lineSpacing);
  // Makes up for rounding to a whole pixel size: size 10.4 is laid out at 10, and a width of 100
  // is returned as 104.
  const float scale = style.fontSize > 0 ? style.fontSize / pixelSize : 1;
  return {layout.width * scale, layout.height * scale};
}

// ---- masks --------------------------------------------------------------------

void SdlGraphics::DrawMasked(const SpriteDraw& picture, const Texture& mask, const Quad& maskQuad,
                             MaskMode mode) {
  // The mask and its quad are hashed with the picture, so moving or redrawing either one changes
  // the signature.
  if (signature_) {
    Hash(uint64_t{5});
    Hash(picture);
    Hash(&mask);
    Hash(maskQuad);
    return Hash(static_cast<uint64_t>(mode));
  }
  if (mode == MaskMode::None) {
    DrawSprite(picture);
    return;
  }
  // The picture's pixel bounds in this target (SDL rows run down).
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vector2& c : picture.quad.corners) {
    const Vector2 p = WorldToTargetPixel(c);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, view_.height - p.y);
    maxY = std::max(maxY, view_.height - p.y);
  }
  // Whole pixels covering the picture, cut to the target. The steps below clear and copy only this
  // rectangle, and a picture entirely outside stops here.
  SDL_Rect r;
  r.x = std::max(0, static_cast<int>(std::floor(minX)));
  r.y = std::max(0, static_cast<int>(std::floor(minY)));
  r.w = std::min(view_.width, static_cast<int>(std::ceil(maxX))) - r.x;
  r.h = std::min(view_.height, static_cast<int>(std::ceil(maxY))) - r.y;
  if (r.w <= 0 || r.h <= 0) return;
  SDL_Texture* maskTex = GpuTexture(mask);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // If the mask or the scratch texture cannot be had, the picture is drawn without its mask.
  if (!maskTex || !EnsureTarget(scratch_, SDL_TEXTUREACCESS_TARGET, SDL_PIXELFORMAT_ARGB8888)) {
    DrawSprite(picture);
    return;
  }
  SDL_Rect clip;
  // The clip belongs to the final target, for example one region of a partial frame. It is lifted
  // while the scratch texture is filled and put back for the last copy.
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &clip);

  // 1. The picture alone, copied (not blended) into the scratch texture.
  SDL_SetRenderTarget(renderer_, scratch_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  // Only r is emptied; the scratch texture may hold old pixels elsewhere, which the final copy
  // does not read.
  SDL_RenderFillRect(renderer_, &r);
  DrawPicture(picture, SDL_BLENDMODE_NONE);

  // The mask laid over maskQuad, uv (0,0) at its top-left.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Vertex mv[4] = {
      ToVertex(maskQuad.corners[0], white, {0, 1}), ToVertex(maskQuad.corners[1], white, {0, 0}),
      ToVertex(maskQuad.corners[2], white, {1, 0}), ToVertex(maskQuad.corners[3], white, {1, 1})};
  // If the CPU path returns nothing, result stays on the scratch texture and the picture appears
  // unmasked.
  SDL_Texture* result = scratch_;

  // 2. The picture's alpha scaled by the mask's, on the GPU blend mode or
  // on the CPU.
  if (MaskOnGpu())
    DrawMaskGpu(maskTex, mv, mode);
  else if (SDL_Texture* masked = DrawMaskCpu(maskTex, mv, r, mode))
    result = masked;

  // 3. The masked picture onto the target.
  SDL_SetRenderTarget(renderer_, target);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
  // The scratch texture has the size of the view, so the same rectangle serves as source and
  // destination without scaling.
  SDL_RenderCopy(renderer_, result, &r, &r);
}

// ---- reading back -------------------------------------------------------------

Pixels SdlGraphics::Read(SDL_Texture* target, const SDL_Rect* rect) {
  Pixels out;
  int w = 0, h = 0;
  if (rect) {
    w = rect->w;
    h = rect->h;
  } else if (target) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  if (w <= 0 || h <= 0) return out;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  out.width = w;
  out.height = h;
  // The cast comes first so that the product is computed in size_t and does not overflow int for
  // large pictures.
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Error(std::string("could not read pixels back: ") + SDL_GetError());
    out = {};
  }
  SDL_SetRenderTarget(renderer_, previous);
  return out;
}

// Reads frame_, not the window, so the result does not depend on Present and contains no shake.
// When the frame is stale it is drawn first.
Pixels SdlGraphics::ReadScreen() {
  if (stale_) RenderFrame();
  if (!frame_) return {};
  return Read(frame_, nullptr);
}

Pixels SdlGraphics::ReadTexture(const Texture& texture) {
  // A full frame also runs the texture cameras, so the texture read below holds their current
  // pictures.
  if (stale_) RenderFrame();
  SDL_Texture* tex = GpuTexture(texture);
  return tex ? Read(tex, nullptr) : Pixels{};
}

bool SdlGraphics::SaveScreenshot(const std::string& file) {
  Pixels p = ReadScreen();
  if (p.rgba.empty()) {
    Log::Error("screenshot " + file + ": no frame has been drawn yet");
    return false;
  }
  // The surface borrows p's memory instead of copying it, so p has to live until the surface is
  // freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("screenshot " + file + ": " + SDL_GetError());
    return false;
  }
  const int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("screenshot " + file + " could not be written: " + IMG_GetError());
    return false;
  }
  Log::Info("screenshot written: " + file);
  return true;
}

}  // namespace engine
