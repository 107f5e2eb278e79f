#pragma once
// PlayerController turns the first finger on the screen into the tool of the
// level being played: the pen on draw levels, the eraser on erase levels.
// Lives on the main scene (reached through Ins); GameplayManager arms it with
// OnStartLevel for every new level and stops it with OnEndLevel on a win.
// Each frame it follows touch 0, moves the tool, asks physics what lies under
// it and reports gestures and progress to GameplayManager.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "game/core/LevelType.h"

namespace engine {
class AudioSource;
class Camera;
class Collider2D;
class LineRenderer;
class RenderTexture;
}  // namespace engine

class PlayerController : public engine::Component {
 public:
  static inline PlayerController* Ins = nullptr;

  // A finger landed on the play area / a touch is over: the tutorial hand
  // hides while a finger is down and comes back after.
  engine::Event<> PauseTutorial;
  engine::Event<> ResumeTutorial;

  // Set in the scene. Both lines take world coordinates.
  engine::Handle<engine::LineRenderer> DrawLine;   // the pen's stroke
  engine::Handle<engine::LineRenderer> EraseLine;  // the eraser's stroke, seen by EraseCam
  engine::Handle<engine::Transform> DrawPen;       // the pen picture
  engine::Handle<engine::Transform> EraseEraser;   // the eraser picture
  engine::Handle<engine::Camera> EraseCam;         // renders EraseLine into eraseTexture

  bool IsClear = false;    // the stroke is still valid (on the path / inside the erase area)
  bool IsTouched = false;  // a touch that landed on the play area is being followed
  bool IsPlaying = false;  // the tools take input
  bool IsWin = false;      // the level has been ended by GameplayManager
  float lineLong = 0;      // length of the current pen stroke, world units

  // Arms the tools for a new level of the given kind.
  void OnStartLevel(LevelType levelType);
  // Stops all input until the next OnStartLevel.
  void OnEndLevel();
  // Takes input again and empties both stroke lines; IsWin stays as it is.
  void ResetLine();

  // Read-only views for the level checker, the tutorial and tests.
  int numPointPassCount() const { return numPointPass; }
  LevelType currentLevelType() const { return curLevelType; }
  engine::Transform* toolTransform() const { return tool.Get(); }
  engine::RenderTexture* eraseRenderTexture() const { return eraseTexture.get(); }
  bool IsToolSoundPlaying() const;

  // Physics layer numbers the eraser compares against.
  static constexpr int kPassPointLayer = 6;
  static constexpr int kPassBoxLayer = 7;
  // Radius and length of the eraser's circle test and of the point test, world units.
  static constexpr float kCircleRadius = 0.2f;
  static constexpr float kCastDistance = 10.f;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One touch, phase by phase.
  void OnTouchBegan(engine::Vector2 world);
  void OnTouchMoved(engine::Vector2 world);
  void OnTouchEnded();
  void OnTouchCanceled();

  // The pen (draw levels).
  void PenLanding(engine::Vector2 world);
  void PenMove(engine::Vector2 world);
  void PenLift();
  // The eraser (erase levels).
  void EraserLanding(engine::Vector2 world);
  void EraserMove(engine::Vector2 world);
  void EraserLift();
  void EraseCircleTest(engine::Vector2 world);

  bool PointTest(engine::Vector2 world) const;
  void StartToolSound(int sfx);
  void StopToolSound();
  void MoveToolTo(engine::Vector2 world);
  void HideTool();
  void ClearLines();
  // Makes sure eraseTexture matches the screen (a new, empty one when fresh)
  // and that EraseCam draws into it.
  void EnsureEraseTexture(bool fresh = false);

  int raycastMask = 0;    // "PassBox" and "PassPoint"
  int moveItemMask = 0;   // "MoveItem"
  int numPointPass = 0;   // eraser: pass points crossed in this stroke
  LevelType curLevelType = LevelType::Draw;
  engine::Handle<engine::Transform> tool;  // what follows the finger
  std::shared_ptr<engine::RenderTexture> eraseTexture;  // screen-sized, EraseCam draws into it
  engine::Handle<engine::AudioSource> playSFX;  // looping tool sound of this stroke
  engine::Vector2 moveItemDistance;             // drag: item to finger offset
  float scanTime = 0;                           // scan: seconds resting on a target
};
