#pragma once
// PenTool: the pen of draw levels. Draws the stroke into PlayerController's
// DrawLine, measures its length and tests every step against the path; the
// bar follows the length while the stroke stays on the path, and every lift
// asks the draw level for a verdict, telling whether the stroke stayed on it.
#include "engine/core/Types.h"
#include "game/tools/TouchTool.h"

class PenTool : public TouchTool {
 public:
  static constexpr int kDrawSfx = 1;
  static constexpr int kLoseSfx = 4;
  // A failed stroke stays on screen this long, red, fading out (seconds).
  static constexpr float kFailFadeSeconds = 0.6f;
  static constexpr const char* kFailTween = "FailedStroke";

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;

 private:
  // The stroke fades out so the player sees which line did not count: red,
  // with the lose sound, when `plain` (no reaction of the level answered it).
  void FlashFailedStroke(PlayerController& tools, bool plain);
  // Ends a flash at once: the line is empty and has its own colour again.
  void StopFlash(PlayerController& tools);
  engine::Color lineColor_ = engine::Color::Black();
  bool flashing_ = false;
};
