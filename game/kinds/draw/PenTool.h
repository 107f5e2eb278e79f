#pragma once
// PenTool: the pen of draw levels. Draws the stroke into the scene's draw
// line, measures its length and tests every step against the path; the bar
// follows the length while the stroke stays on the path, and every lift asks
// the draw level for a verdict, telling whether the stroke stayed on it. The
// line and the pen picture follow the level's scale while it is armed; it
// gives them back to the scene as it found them.
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/tools/TouchTool.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class PenTool : public TouchTool {
 public:
  static constexpr int kDrawSfx = 1;
  static constexpr int kLoseSfx = 4;
  // A failed stroke stays on screen this long, red, fading out (seconds).
  static constexpr float kFailFadeSeconds = 0.6f;
  static constexpr const char* kFailTween = "FailedStroke";

  PenTool() = default;
  ~PenTool() override;
  PenTool(const PenTool&) = delete;
  PenTool& operator=(const PenTool&) = delete;

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;

  bool IsClear = false;  // the stroke is on the path so far
  float lineLong = 0;    // length of the stroke, level units (game/levels/LevelSpace.h)

 private:
  // The line's width and the pen's scale follow the live level's scale, so
  // a stroke covers as much of the picture on every screen shape.
  void FitToLevel(PlayerController& tools);
  // The stroke fades out so the player sees which line did not count: red,
  // with the lose sound, when `plain` (no reaction of the level answered it).
  void FlashFailedStroke(bool plain);
  // Ends a flash at once: the line is empty and has its own colour again.
  void StopFlash();
  engine::Color lineColor_ = engine::Color::Black();
  bool flashing_ = false;
  // The scene's line and picture, with their width and scale as the scene set them.
  engine::Handle<engine::LineRenderer> line_;
  engine::Handle<engine::Transform> pen_;
  float lineWidth_ = -1;
  engine::Vector3 penScale_{1, 1, 1};
};
