#pragma once
// SdlGraphics: Graphics on an SDL_Renderer. Each frame is drawn into a
// frame texture (so screenshots can read it at any time), texture cameras
// first, then the main camera letterboxed onto the canvas; Present copies it
// to the window. Owned by the platform, one per renderer.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/SdlText.h"
#include "engine/render/Graphics.h"

namespace engine {

class Camera;

class SdlGraphics final : public Graphics {
 public:
  explicit SdlGraphics(SDL_Renderer* renderer);
  ~SdlGraphics() override;
  SdlGraphics(const SdlGraphics&) = delete;
  SdlGraphics& operator=(const SdlGraphics&) = delete;

  // Draws the active scene into the frame texture.
  void RenderFrame();
  // Draws only the texture cameras that never clear: what they show builds
  // up frame by frame (the eraser's strokes), so they cannot wait for a
  // later frame. Cheap when nothing new was added.
  void RenderKeptTargets();
  // Marks the frame texture out of date: the next pixel read (ReadScreen,
  // ReadTexture, SaveScreenshot) draws the frame first. Headless runs draw
  // only for such reads.
  void MarkStale() { stale_ = true; }
  // A hash of everything the next frame would show, worked out without
  // drawing: the same value means the same picture as the last frame drawn.
  uint64_t FrameSignature();
  // Draws again only the part of the frame texture that changed since it was
  // last drawn, as the latest FrameSignature saw it: the whole frame when
  // anything but the main camera's drawables changed.
  void RenderChanges();
  // Shows the frame texture in the window.
  void Present();
  // Frames drawn into the frame texture since the renderer was made.
  long long framesDrawn() const { return framesDrawn_; }

  void DrawSprite(const SpriteDraw& draw) override;
  void DrawTriangles(const std::vector<Vertex>& vertices, const Texture* texture) override;
  void DrawPolyline(const std::vector<Vector2>& points, float width, Color color, bool startCap) override;
  void DrawText(const std::string& utf8, const TextStyle& style, const Quad& box) override;
  void DrawMasked(const SpriteDraw& picture, const Texture& mask, const Quad& maskQuad,
                  MaskMode mode) override;
  Vector2 MeasureText(const std::string& utf8, const TextStyle& style, float wrapWidth) override;
  Vector2 WorldToTargetPixel(Vector2 world) const override;
  Quad ViewQuad() const override;
  uint64_t KeptTargetKey() const override { return keptTarget_; }
  Pixels ReadScreen() override;
  Pixels ReadTexture(const Texture& texture) override;
  bool SaveScreenshot(const std::string& file) override;
  bool MaskOnGpu() const override { return gpuMask_ && !forceCpuMask_; }
  void ForceCpuMask(bool force) override { forceCpuMask_ = force; }
  std::string RendererName() const override;

  // Frees the GPU side of a texture that went away.
  void Release(uint64_t textureId);

 private:
  // Shows only the changed part of the frame, where the renderer allows it;
  // false when the whole frame must be presented.
  bool PresentDamage();
  static std::vector<SDL_Rect> MergeRegions(std::vector<SDL_Rect> regions);

  struct View {
    Vector2 centre;
    float ppu = 128;  // pixels per world unit
    int width = 1, height = 1;
    Vector2 centrePixel;  // where `centre` is drawn, origin bottom-left
    int banner = 0;       // rows at the bottom left out (the window's ad strip)
  };

  // A view of the whole target; `banner` pixels at its bottom are left out
  // (the window's ad strip).
  void SetView(const Camera* camera, int width, int height, int banner = 0);
  // The key of a never-cleared texture camera's target in the current view.
  uint64_t KeptKey(const RenderTexture& texture) const;
  void DrawCamera(const Camera* camera);
  // The main camera's pass of RenderFrame, drawn only inside region (the
  // whole target when null).
  void DrawMainPass(const SDL_Rect* region);
  void RenderTextureCamera(Camera* camera);
  // The main camera's view of the window, above the banner strip.
  void SetMainView(int* outW, int* outH, int* banner);
  void Hash(uint64_t v);
  void Hash(float f);
  void Hash(Vector2 v);
  void Hash(const Color& c);
  void Hash(const Quad& q);
  void Hash(const Texture* texture);
  void Hash(const SpriteDraw& d);
  void Grow(float x, float y);  // widens the current part's pixel bounds
  SDL_Texture* GpuTexture(const Texture& texture);
  SDL_Texture* SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight);
  SDL_Texture* Placeholder();
  void DrawPicture(const SpriteDraw& d, SDL_BlendMode blend);
  SDL_Texture* EnsureTarget(SDL_Texture*& tex, int access, Uint32 format);
  // The two paths of a masked draw, each in its own file: the picture is in
  // scratch_ and maskQuad lays the mask over the target. The GPU one blends
  // the mask into scratch_; the CPU one returns staging_ holding the result,
  // or nullptr when it could not (the picture is then drawn unmasked).
  void DrawMaskGpu(SDL_Texture* maskTex, const SDL_Vertex maskQuad[4], MaskMode mode);
  SDL_Texture* DrawMaskCpu(SDL_Texture* maskTex, const SDL_Vertex maskQuad[4], const SDL_Rect& r,
                           MaskMode mode);
  Pixels Read(SDL_Texture* target, const SDL_Rect* rect);
  SDL_Vertex ToVertex(Vector2 world, const SDL_Color& c, Vector2 uv) const;
  Vector2 UvInset(SDL_Texture* tex) const;

  SDL_Renderer* renderer_;
  std::unique_ptr<SdlText> text_;
  View view_;
  SDL_Texture* frame_ = nullptr;
  // What of the frame texture changed since the window last showed it:
  // all of it, or the rectangles of damage_ (none when nothing visible
  // changed).
  bool damageWhole_ = true;
  std::vector<SDL_Rect> damage_;
  SDL_Texture* scratch_ = nullptr;  // picture of a masked draw
  SDL_Texture* staging_ = nullptr;  // CPU mask path: the result
  SDL_Texture* placeholder_ = nullptr;
  SDL_BlendMode hideBlend_;
  SDL_BlendMode showBlend_;
  bool gpuMask_ = false;
  bool forceCpuMask_ = false;
  bool software_ = false;
  bool stale_ = false;             // the scene moved on since the frame texture was drawn
  uint64_t* signature_ = nullptr;  // while set, the draw calls hash into it instead of drawing
  // What one drawable of the main camera showed: its hash and the pixels it
  // covers (y down). The frame texture holds shownParts_.
  struct Part {
    uint64_t hash = 0;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  };
  Part* part_ = nullptr;  // the part being hashed, while the main camera is
  std::vector<Part> parts_, shownParts_;
  uint64_t viewHash_ = 0, shownViewHash_ = 0;  // everything else: view, texture cameras, nudge
  long long framesDrawn_ = 0;
  uint64_t keptTarget_ = 0;                                          // see KeptTargetKey
  std::unordered_map<uint64_t, SDL_Texture*> gpuTextures_;           // render textures by id
  std::unordered_map<uint64_t, uint64_t> gpuSerials_;                // render texture id -> GPU copy made
  std::map<std::pair<uint64_t, int>, SDL_Texture*> spriteTextures_;  // sprite id, raster width
  std::map<uint64_t, bool> spriteFailed_;                            // rasterising failed (logged once)
};

}  // namespace engine
