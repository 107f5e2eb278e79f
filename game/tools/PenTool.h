#pragma once
// PenTool: the pen of draw levels. Draws the stroke into PlayerController's
// DrawLine, measures its length and tests every step against the path; the
// bar follows the length while the stroke stays on the path, and the lift of
// a stroke that stayed on it asks the draw level for a verdict.
#include "game/tools/TouchTool.h"

class PenTool : public TouchTool {
 public:
  static constexpr int kDrawSfx = 1;

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;
};
