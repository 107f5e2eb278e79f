#pragma once
// LensTool: the scanner lens of scan levels. The level's lens (ScanTool)
// floats one world unit above the finger; while it lies on a target
// ("PassBox"/"PassPoint") its dwell time grows, on moving and resting frames
// alike. Once the dwell reaches 0.5 s on a moving frame, or 0.75 s on a
// resting one, every such frame reports a find: a win check with the running
// count and the object under the lens, and the bar. Leaving every target
// starts the dwell again from 0. Off every target, the level's decoys
// (LensDecoys) get the same dwell.
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/kinds/scan/LensDecoys.h"
#include "game/tools/TouchTool.h"

class ScanLevelController;

class LensTool : public TouchTool {
 public:
  static constexpr float kMovingDwell = 0.5f;    // seconds
  static constexpr float kRestingDwell = 0.75f;  // seconds
  static constexpr float kLift = 1.f;            // lens above the finger, level units

  bool Arm(PlayerController& tools, BaseLevelController& level) override;
  bool Landing(PlayerController& tools, engine::Vector2 world) override;
  void Move(PlayerController& tools, engine::Vector2 world) override;
  void Rest(PlayerController& tools, engine::Vector2 world) override;
  void Lift(PlayerController& tools, engine::Vector2 world) override;
  void Cancel(PlayerController& tools) override;
  // kLift above the finger, grown with the level's picture.
  engine::Vector2 PictureOffset() const override;

  float scanTime() const { return scanTime_; }
  int numPointPass = 0;  // finds reported since the level started

 private:
  // One frame of dwell at the lens point; `threshold` is the moving or the
  // resting one. A moving frame reports the check first, a resting one the bar.
  void Dwell(PlayerController& tools, engine::Vector2 lensAt, float threshold, bool checkFirst);

  float scanTime_ = 0;  // seconds the lens has stayed on a target
  LensDecoys decoys_;
  engine::Handle<ScanLevelController> level_;
};
