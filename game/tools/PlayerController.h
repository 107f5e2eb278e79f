#pragma once
// PlayerController turns the first finger on the screen into the tool of the
// level being played. Lives on the main scene (reached through Ins);
// GameplayManager arms it with OnStartLevel for every new level and stops it
// with OnEndLevel on a win. Each frame it follows touch 0 through its phases
// and hands them to the armed level's TouchTool (game/tools/TouchTool.h),
// which the level's kind provides (game/kinds/LevelKind.h).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "game/core/Verdict.h"
#include "game/tools/TouchTool.h"

namespace engine {
class AudioSource;
class Camera;
class Collider2D;
class LineRenderer;
}  // namespace engine

class PlayerController : public engine::Component {
 public:
  static inline PlayerController* Ins = nullptr;

  // A finger landed on the play area / a touch is over: the tutorial hand
  // hides while a finger is down and comes back after.
  engine::Event<> PauseTutorial;
  engine::Event<> ResumeTutorial;

  // The scene's objects the pen and the eraser draw with, set in the scene
  // (Assets/Scenes/Game.json names them here). They are only the stored
  // handles: the tools are made in code for each level, so they take their
  // objects from here when armed and keep all their state themselves. Both
  // lines take world coordinates.
  engine::Handle<engine::LineRenderer> DrawLine;   // the pen's stroke
  engine::Handle<engine::LineRenderer> EraseLine;  // the eraser's stroke, seen by EraseCam
  engine::Handle<engine::Transform> DrawPen;       // the pen picture
  engine::Handle<engine::Transform> EraseEraser;   // the eraser picture
  engine::Handle<engine::Camera> EraseCam;         // renders EraseLine into the erase level's mask

  bool IsTouched = false;  // a touch that landed on the play area is being followed
  bool IsPlaying = false;  // the tools take input
  bool IsWin = false;      // the level has been ended by GameplayManager

  // Arms the tools for the live level, with the tool its kind plays.
  void OnStartLevel();
  // Stops all input until the next OnStartLevel.
  void OnEndLevel();
  // Takes input again and empties both stroke lines; IsWin stays as it is.
  void ResetLine();

  // Read-only views for the level checker, the tutorial and tests.
  engine::Transform* toolTransform() const { return tool.Get(); }
  bool IsToolSoundPlaying() const;
  // The armed level's tool; nullptr while no level is armed or it failed to arm.
  TouchTool* armedTool() const { return armedTool_.get(); }

  // Length of the point test (world units).
  static constexpr float kCastDistance = 10.f;

  // --- What the tools share (used from their landing / move / rest / lift) ---
  int raycastMask = 0;  // "PassBox" and "PassPoint": paths, areas, pass points, targets
  // The picture that follows the finger (nullptr: none, e.g. the drag before a grab).
  void SetTool(engine::Transform* picture);
  // The first collider on raycastMask under `world` (nullptr: none), by the
  // zero-length ray every tool uses.
  engine::Collider2D* PointTest(engine::Vector2 world) const;
  engine::Collider2D* PointTest(engine::Vector2 world, int mask) const;
  // Starts the looping tool sound `sfx` unless one is playing; stops it.
  void StartToolSound(int sfx);
  void StopToolSound();
  // Moves / hides the tool's picture (keeping its z).
  void MoveToolTo(engine::Vector2 world);
  void HideTool();
  // Reports to GameplayManager, skipped without one.
  void SendCheckWin(const Verdict& verdict) const;
  void SendFillBar(const Verdict& verdict, bool haveEffect) const;
  void Vibrate() const;
  // The live level's scale (LevelSpace::LiveScale): a stroke's world length
  // divided by it is its length in level units.
  float levelScale() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One touch, phase by phase.
  void OnTouchBegan(engine::Vector2 world);
  void OnTouchEnded(engine::Vector2 world);
  void OnTouchCanceled();
  void ClearLines();
  // The tools stay off for this level (after the reason was logged).
  void Disarm();

  std::unique_ptr<TouchTool> armedTool_;        // made by the armed level's kind
  engine::Handle<engine::Transform> tool;       // what follows the finger
  engine::Handle<engine::AudioSource> playSFX;  // looping tool sound of this stroke
};
