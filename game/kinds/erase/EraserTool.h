#pragma once
// EraserTool: the eraser of erase levels. Rubs the stroke into
// PlayerController's EraseLine, which the erase camera renders into the
// level's mask; counts the pass points its circle crosses while it stays in
// the erase area, and at the lift asks the erase level for a verdict.
#include "engine/core/Object.h"
#include "game/tools/TouchTool.h"

class EraseLevelController;

class EraserTool : public TouchTool {
 public:
  static constexpr int kEraseSfx = 2;

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;

 private:
  // The circle test at `world`: IsClear tells whether it touches the erase
  // area; every enabled pass point under it counts once and is switched off.
  void CircleTest(PlayerController& tools, engine::Vector2 world);
  engine::Handle<EraseLevelController> level_;  // hands its pass points back on cancel
};
