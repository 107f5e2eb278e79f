#pragma once
// TouchTool: what one kind of level does with the finger. PlayerController
// runs the per-frame skeleton (arming, touch phases, IsTouched, IsPlaying,
// showing the tool's picture) and hands each phase of touch 0 to the tool of
// the armed level: the pen, the eraser, the scan lens, the drag. A tool is
// made fresh for every level by its level kind (game/kinds/LevelKind.h) and
// lives until the next level is armed, so it may keep per-level state.
//
// Order within one touch, all on the main thread inside PlayerController's
// Update: Landing once; then Move on frames the finger moves and Rest on
// frames it stays; then Lift or Cancel once. None of them runs unless
// IsPlaying and IsTouched are set, and a tool that clears IsTouched (a drag
// that found nothing, a level that accepted an item) gets nothing more of
// that touch.
#include "engine/core/Types.h"

class BaseLevelController;
class PlayerController;

class TouchTool {
 public:
  virtual ~TouchTool() = default;

  // Takes the level just armed. Sets the picture that follows the finger
  // with tools.SetTool (or leaves it unset, as the drag does until it grabs
  // an item). Returns false when the level cannot be played with this tool
  // (a missing lens, a root of the wrong class): after one error line, which
  // the tool logs, the tools stay off for this level.
  virtual bool Arm(PlayerController& tools, BaseLevelController& level) = 0;

  // The finger landed on the play area at `world` (world units). Returns
  // whether the skeleton then shows the tool's picture at the finger (false
  // for a landing that ended the touch without picking anything up).
  virtual bool Landing(PlayerController& tools, engine::Vector2 world) = 0;
  // The finger moved to `world` this frame.
  virtual void Move(PlayerController& tools, engine::Vector2 world) = 0;
  // The finger stayed at `world` this frame.
  virtual void Rest(PlayerController& /*tools*/, engine::Vector2 /*world*/) {}
  // The finger lifted at `world`. The skeleton clears IsTouched afterwards.
  virtual void Lift(PlayerController& tools, engine::Vector2 world) = 0;
  // The platform took the finger away (a call, focus lost). The gesture ends
  // without a verdict; nothing of it may stay on screen or in the speaker,
  // and the level must stay solvable. The skeleton clears IsTouched and
  // raises ResumeTutorial afterwards.
  virtual void Cancel(PlayerController& tools) = 0;

  // Where the tool's picture sits relative to the finger, world units (the
  // scan lens floats one unit above it so the finger does not hide it).
  virtual engine::Vector2 PictureOffset() const { return {}; }
  // Whether the skeleton raises ResumeTutorial after a lift. The drag does
  // not: its item raises it once it has slid back home.
  virtual bool ResumesTutorialOnLift() const { return true; }
};
