#pragma once
// Camera: an orthographic view of the world. The main camera (the first
// active one without a target texture) draws to the screen, its half-height
// of 5 world units fitting the canvas's reference area; a camera with a target
// RenderTexture draws only the layers of its culling mask into it each frame
// (the eraser's strokes), before the main camera draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/Graphics.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;                    // half the view's height, world units
  Color backgroundColor = Color::Hex(0x263238);  // cleared to each frame (SolidColor)
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;                          // layer bits (1 << layer) it draws
  int depth = 0;                                 // lower draws first among texture cameras
  std::shared_ptr<RenderTexture> targetTexture;  // set by code; null draws to the screen

  // The first active camera that draws to the screen, or nullptr.
  static Camera* main();
  // Every live camera, in creation order (the render pass filters them).
  static const std::vector<Camera*>& all();

  // Screen pixels (origin bottom-left) <-> world units; z passes through.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Width over height of what the camera draws to (the screen or its texture).
  float aspect() const;
  bool DrawsLayer(int layer) const;
  // Enabled, active and in the scene (not a stored template).
  bool IsLive() const;
  // Pixels per world unit when drawing to a target of this size: the canvas
  // fit of 128 canvas units per world unit, scaled by orthographicSize.
  float PixelsPerUnit(int targetWidth, int targetHeight) const;
  Vector2 ViewCentre() const;

  void Fields(FieldVisitor& v) override;

 private:
  void TargetSize(int& w, int& h) const;
  // Pixel of the target where ViewCentre is drawn.
  Vector2 TargetCentre() const;
};

}  // namespace engine
