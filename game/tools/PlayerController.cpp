#include "game/tools/PlayerController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"
#include "game/levels/LevelSpace.h"
#include "game/services/sound/SoundManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PlayerController>("PlayerController");

void ClearLine(const engine::Handle<engine::LineRenderer>& line) {
  if (engine::LineRenderer* l = line.Get()) l->Clear();
}

}  // namespace

void PlayerController::Fields(engine::FieldVisitor& v) {
  v.Field("DrawLine", DrawLine);
  v.Field("EraseLine", EraseLine);
  v.Field("DrawPen", DrawPen);
  v.Field("EraseEraser", EraseEraser);
  v.Field("EraseCam", EraseCam);
}

void PlayerController::Awake() { Ins = this; }

void PlayerController::OnDestroy() {
  StopToolSound();
  // A newer instance may already have taken Ins in its own Awake, so only the current holder
  // clears it.
  if (Ins == this) Ins = nullptr;
}

void PlayerController::Start() {
  // The flow tells the tools when a level starts and when it is over.
  if (GameplayManager* manager = GameplayManager::Ins) {
    manager->LevelStarted.Subscribe(this, [this](BaseLevelController&) { OnStartLevel(); });
    manager->LevelEnded.Subscribe(this, [this] { OnEndLevel(); });
  } else {
    engine::Log::Error("PlayerController: no GameplayManager; the tools never arm");
  }
  raycastMask = engine::LayerMask::GetMask({"PassBox", "PassPoint"});
  // Each kind readies the scene's objects its tool draws with.
  for (const LevelKind* kind : LevelKinds::All())
    if (kind->readyTools) kind->readyTools(*this);
}

float PlayerController::levelScale() const { return LevelSpace::LiveScale(); }

bool PlayerController::IsToolSoundPlaying() const {
  const engine::AudioSource* source = playSFX.Get();
  return source && source->isPlaying();
}

// ---------------------------------------------------------------------------
// Arming and ending

void PlayerController::OnStartLevel() {
  IsTouched = false;
  IsPlaying = true;
  IsWin = false;
  StopToolSound();  // a stroke of the previous level may still be sounding
  ClearLines();
  armedTool_.reset();
  tool.Reset();

  BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  if (!level) {
    engine::Log::Error("PlayerController: no live level to arm; the tools stay off");
    return Disarm();
  }
  const LevelKind* kind = LevelKinds::For(*level);
  if (!kind) {
    // The level shows but takes no touches; the level checker reports such a
    // level as failed.
    engine::Log::Info("PlayerController: no level kind plays a " + std::string(level->TypeName()) +
                      "; touches are ignored");
    return Disarm();
  }
  armedTool_ = kind->makeTool();
  if (!armedTool_ || !armedTool_->Arm(*this, *level)) Disarm();
}

void PlayerController::Disarm() {
  IsPlaying = false;
  armedTool_.reset();
  tool.Reset();
}

// Keeps armedTool_ alive, since a win can arrive from inside that tool's own Lift.
void PlayerController::OnEndLevel() {
  IsPlaying = false;
  IsWin = true;
}

void PlayerController::ResetLine() {
  IsPlaying = true;
  ClearLines();
}

void PlayerController::ClearLines() {
  ClearLine(DrawLine);
  ClearLine(EraseLine);
}

// ---------------------------------------------------------------------------
// The per-frame skeleton

void PlayerController::Update() {
  if (!IsPlaying || !armedTool_ || engine::Input::touchCount() < 1) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error("PlayerController: no main camera; touch ignored");
    return;
  }
  const engine::Vector2 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).xy();
  // Before the tool's turn: a lift's verdict may fail at once and be marked here.
  if (IsTouched && GameplayManager::Ins)
    GameplayManager::Ins->NoteAttemptEnd(world + armedTool_->PictureOffset());

  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // A finger that lands on a button belongs to the button, down to its lift.
      if (engine::EventSystem::IsPointerOverUI(touch.fingerId)) return;
      OnTouchBegan(world);
      break;
    case engine::TouchPhase::Moved:
      if (IsTouched) armedTool_->Move(*this, world);
      break;
    case engine::TouchPhase::Stationary:
      if (IsTouched) armedTool_->Rest(*this, world);
      break;
    case engine::TouchPhase::Ended:
      if (IsTouched) OnTouchEnded(world);
      break;
    case engine::TouchPhase::Canceled:
      if (IsTouched) OnTouchCanceled();
      break;
  }
}

void PlayerController::OnTouchBegan(engine::Vector2 world) {
  PauseTutorial.Raise();
  IsTouched = true;
  if (!armedTool_->Landing(*this, world)) return;
  if (engine::Transform* t = tool.Get()) {
    t->gameObject()->SetActive(true);
    const engine::Vector2 at = world + armedTool_->PictureOffset();
    t->SetPosition({at.x, at.y, t->position().z});
  }
}

void PlayerController::OnTouchEnded(engine::Vector2 world) {
  // Runs while IsTouched is still set. The tool is asked one more question afterwards, so it must
  // stay armed until this returns.
  armedTool_->Lift(*this, world);
  IsTouched = false;
  if (armedTool_->ResumesTutorialOnLift()) ResumeTutorial.Raise();
}

// The platform took the finger away (a call, focus lost, the app sent to the
// background). The tool ends its gesture without a verdict; whatever the
// tool left, the stroke lines and the tool sound go too.
void PlayerController::OnTouchCanceled() {
  armedTool_->Cancel(*this);
  StopToolSound();
  ClearLines();
  IsTouched = false;
  ResumeTutorial.Raise();
}

// ---------------------------------------------------------------------------
// What the tools share

void PlayerController::SetTool(engine::Transform* picture) { tool.Reset(picture); }

engine::Collider2D* PlayerController::PointTest(engine::Vector2 world) const {
  return PointTest(world, raycastMask);
}

engine::Collider2D* PlayerController::PointTest(engine::Vector2 world, int mask) const {
  return engine::Physics2D::Raycast(world, {0, 0}, kCastDistance, mask).collider;
}

void PlayerController::StartToolSound(int sfx) {
  // The pen calls this on each step of a stroke; without the check, loops would pile up.
  if (playSFX) return;
  if (!SoundManager::Ins) return;  // a silent build still draws
  playSFX.Reset(SoundManager::Ins->PlaySFX(sfx, true));
}

void PlayerController::StopToolSound() {
  if (engine::AudioSource* source = playSFX.Get()) source->Stop();
  // Emptying the handle is what lets the next StartToolSound play.
  playSFX.Reset();
}

void PlayerController::MoveToolTo(engine::Vector2 world) {
  if (engine::Transform* t = tool.Get()) t->SetPosition({world.x, world.y, t->position().z});
}

void PlayerController::HideTool() {
  // The handle stays set, so the next accepted landing can show the picture again.
  if (engine::Transform* t = tool.Get()) t->gameObject()->SetActive(false);
}

void PlayerController::SendCheckWin(const Verdict& verdict) const {
  if (GameplayManager::Ins) GameplayManager::Ins->CheckWin(verdict);
}

void PlayerController::SendFillBar(const Verdict& verdict, bool haveEffect) const {
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(verdict, haveEffect);
}

void PlayerController::Vibrate() const {
  if (GameplayManager::Ins) GameplayManager::Ins->Vibrate();
}
