#pragma once
// EraserTool: the eraser of erase levels. Rubs the stroke into the scene's
// erase line, which the erase camera renders into the level's mask; counts
// the pass points its circle crosses while it stays in the erase area, and at
// the lift asks the erase level for a verdict. The line and the eraser
// picture follow the level's scale while it is armed; it gives them back to
// the scene as it found them.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/tools/TouchTool.h"

namespace engine {
class LineRenderer;
class RenderTexture;
class Transform;
}  // namespace engine
class EraseLevelController;

class EraserTool : public TouchTool {
 public:
  static constexpr int kEraseSfx = 2;
  // Radius of the circle test, level units.
  static constexpr float kCircleRadius = 0.2f;

  EraserTool() = default;
  ~EraserTool() override;
  EraserTool(const EraserTool&) = delete;
  EraserTool& operator=(const EraserTool&) = delete;

  // Gives the erase camera a screen-sized texture before any erase level,
  // so it never draws onto the screen (the erase kind's readyTools).
  static void ReadyCamera(PlayerController& tools);

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;

  bool IsClear = false;  // the stroke is still inside the erase area
  int numPointPass = 0;  // pass points crossed in this stroke
  // What the erase camera draws into, the level's mask shows (screen-sized).
  engine::RenderTexture* eraseTexture() const { return texture_.get(); }

 private:
  // The circle test at `world`: IsClear tells whether it touches the erase
  // area; every enabled pass point under it counts once and is switched off.
  void CircleTest(PlayerController& tools, engine::Vector2 world);
  // Makes sure the texture matches the screen (a new, empty one when fresh)
  // and that the erase camera draws into it. True when it made a new one.
  bool EnsureTexture(PlayerController& tools, bool fresh);
  // The line's width and the eraser's scale follow the live level's scale,
  // so a stroke covers as much of the picture on every screen shape.
  void FitToLevel(PlayerController& tools);

  engine::Handle<EraseLevelController> level_;  // hands its pass points back on cancel
  std::shared_ptr<engine::RenderTexture> texture_;
  // The scene's line and picture, with their width and scale as the scene set them.
  engine::Handle<engine::LineRenderer> line_;
  engine::Handle<engine::Transform> eraser_;
  float lineWidth_ = -1;
  engine::Vector3 eraserScale_{1, 1, 1};
};
