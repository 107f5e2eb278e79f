#include "game/tools/PlayerController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "game/core/GameplayManager.h"
#include "game/levels/EraseLevelController.h"
#include "game/services/sound/SoundManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PlayerController>("PlayerController");

constexpr int kDrawSfx = 1;
constexpr int kEraseSfx = 2;
// Scan levels show the lens one world unit above the finger, so it stays visible.
constexpr float kScanToolLift = 1.f;

void ClearLine(const engine::Handle<engine::LineRenderer>& line) {
  if (engine::LineRenderer* l = line.Get()) l->Clear();
}

void ReportBar(const par& p, bool haveEffect) {
  if (GameplayManager::Ins) GameplayManager::Ins->UpdateFillBar(p, haveEffect);
}

void Vibrate() {
  if (GameplayManager::Ins) GameplayManager::Ins->Vibrate();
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
  if (Ins == this) Ins = nullptr;
}

void PlayerController::Start() {
  raycastMask = engine::LayerMask::GetMask({"PassBox", "PassPoint"});
  moveItemMask = engine::LayerMask::GetMask({"MoveItem"});
  EnsureEraseTexture();
}

void PlayerController::EnsureEraseTexture(bool fresh) {
  const int w = engine::Screen::width;
  const int h = engine::Screen::height - engine::Screen::BannerPixels();  // the view above the banner
  if (fresh || !eraseTexture || eraseTexture->width() != w || eraseTexture->height() != h)
    eraseTexture = std::make_shared<engine::RenderTexture>(w, h, 24);
  if (engine::Camera* cam = EraseCam.Get())
    cam->targetTexture = eraseTexture;
  else
    engine::Log::Error("PlayerController: EraseCam is not set; the eraser cannot rub anything out");
}

bool PlayerController::IsToolSoundPlaying() const {
  const engine::AudioSource* source = playSFX.Get();
  return source && source->isPlaying();
}

// ---------------------------------------------------------------------------
// Arming and ending

void PlayerController::OnStartLevel(LevelType levelType) {
  IsClear = false;
  IsTouched = false;
  lineLong = 0;
  numPointPass = 0;
  IsPlaying = true;
  IsWin = false;
  curLevelType = levelType;
  StopToolSound();  // a stroke of the previous level may still be sounding
  ClearLines();
  moveItemDistance = {};

  BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  switch (levelType) {
    case LevelType::Erase: {
      auto* erase = dynamic_cast<EraseLevelController*>(level);
      if (!erase) {
        engine::Log::Error(std::string("PlayerController: the erase level ") +
                           (level ? "\"" + level->gameObject()->name + "\" is a " + level->TypeName()
                                  : "is missing") +
                           ", not an EraseLevelController; the tools stay off");
        IsPlaying = false;
        tool.Reset();
        return;
      }
      tool = EraseEraser;
      // EraseCam never clears, so rubbed-out strokes stay; a new level starts
      // from an untouched texture.
      EnsureEraseTexture(true);
      if (engine::RawImage* mask = erase->MaskObject.Get())
        mask->texture = eraseTexture;
      else
        engine::Log::Error("PlayerController: " + erase->gameObject()->name +
                           " has no MaskObject; strokes will not show");
      break;
    }
    case LevelType::Scan:
      // The lens comes with the scan level kind; until then no tool can play it.
      engine::Log::Error("PlayerController: no scan tool in this build; the tools stay off");
      IsPlaying = false;
      tool.Reset();
      return;
    case LevelType::Draw:
      tool = DrawPen;
      break;
    case LevelType::Move:
      break;  // the drag picks its tool when an item is grabbed
  }
}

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
  if (!IsPlaying || engine::Input::touchCount() < 1) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error("PlayerController: no main camera; touch ignored");
    return;
  }
  const engine::Vector2 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).xy();

  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // A finger that lands on a button belongs to the button, down to its lift.
      if (engine::EventSystem::IsPointerOverUI(touch.fingerId)) return;
      OnTouchBegan(world);
      break;
    case engine::TouchPhase::Moved:
      if (IsTouched) OnTouchMoved(world);
      break;
    case engine::TouchPhase::Stationary:
      break;  // only the scan lens acts on a resting finger
    case engine::TouchPhase::Ended:
      if (IsTouched) OnTouchEnded();
      break;
    case engine::TouchPhase::Canceled:
      if (IsTouched) OnTouchCanceled();
      break;
  }
}

void PlayerController::OnTouchBegan(engine::Vector2 world) {
  PauseTutorial.Raise();
  IsTouched = true;
  switch (curLevelType) {
    case LevelType::Draw: PenLanding(world); break;
    case LevelType::Erase: EraserLanding(world); break;
    case LevelType::Scan:
    case LevelType::Move: break;
  }
  if (engine::Transform* t = tool.Get()) {
    t->gameObject()->SetActive(true);
    const float lift = curLevelType == LevelType::Scan ? kScanToolLift : 0.f;
    t->SetPosition({world.x, world.y + lift, t->position().z});
  }
}

void PlayerController::OnTouchMoved(engine::Vector2 world) {
  switch (curLevelType) {
    case LevelType::Draw: PenMove(world); break;
    case LevelType::Erase: EraserMove(world); break;
    case LevelType::Scan:
    case LevelType::Move: break;
  }
}

void PlayerController::OnTouchEnded() {
  switch (curLevelType) {
    case LevelType::Draw: PenLift(); break;
    case LevelType::Erase: EraserLift(); break;
    case LevelType::Scan:
    case LevelType::Move: break;
  }
  IsTouched = false;
  if (curLevelType != LevelType::Move) ResumeTutorial.Raise();
}

// The platform took the finger away (a call, focus lost, the app sent to the
// background). The stroke ends without a verdict: nothing of it may linger on
// screen or in the speaker, and the next stroke starts from a clean level.
void PlayerController::OnTouchCanceled() {
  StopToolSound();
  ClearLines();
  HideTool();
  if (curLevelType == LevelType::Erase) {
    // The eraser switched off the points it crossed; a stroke that is never
    // judged must hand them back, or the level could not be solved any more.
    BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
    if (auto* erase = dynamic_cast<EraseLevelController*>(level)) erase->EnableAllPoints();
    ReportBar(par{int32_t{0}}, false);
  } else if (curLevelType == LevelType::Draw) {
    ReportBar(par{0.f}, false);
  }
  IsClear = false;
  lineLong = 0;
  numPointPass = 0;
  IsTouched = false;
  ResumeTutorial.Raise();
}

// ---------------------------------------------------------------------------
// Shared tool steps

bool PlayerController::PointTest(engine::Vector2 world) const {
  return static_cast<bool>(engine::Physics2D::Raycast(world, {0, 0}, kCastDistance, raycastMask));
}

void PlayerController::StartToolSound(int sfx) {
  if (playSFX) return;
  if (!SoundManager::Ins) return;  // a silent build still draws
  playSFX.Reset(SoundManager::Ins->PlaySFX(sfx, true));
}

void PlayerController::StopToolSound() {
  if (engine::AudioSource* source = playSFX.Get()) source->Stop();
  playSFX.Reset();
}

void PlayerController::MoveToolTo(engine::Vector2 world) {
  if (engine::Transform* t = tool.Get()) t->SetPosition({world.x, world.y, t->position().z});
}

void PlayerController::HideTool() {
  if (engine::Transform* t = tool.Get()) t->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------
// The pen

void PlayerController::PenLanding(engine::Vector2 world) {
  if (engine::LineRenderer* line = DrawLine.Get()) line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  // A stroke that starts off the path is drawn, but can never win.
  IsClear = PointTest(world);
}

void PlayerController::PenMove(engine::Vector2 world) {
  engine::LineRenderer* line = DrawLine.Get();
  if (!line) {
    engine::Log::Error("PlayerController: DrawLine is not set; the pen cannot draw");
    return;
  }
  const engine::Vector2 last = line->positionCount() > 0 ? line->GetPosition(line->positionCount() - 1).xy() : world;
  if (world == last) return;
  MoveToolTo(world);
  StartToolSound(kDrawSfx);
  lineLong += engine::Vector2::Distance(last, world);
  line->AddPoint(engine::Vector3(world));
  // Once off the path, the rest of the stroke is neither tested nor reported,
  // even if the finger comes back onto it.
  if (!IsClear) return;
  if (PointTest(world))
    ReportBar(par{lineLong}, false);
  else
    IsClear = false;
}

void PlayerController::PenLift() {
  StopToolSound();
  ClearLine(DrawLine);
  HideTool();
  if (IsClear && !IsWin) {
    if (GameplayManager::Ins) GameplayManager::Ins->CheckWin(par{lineLong});
  } else {
    Vibrate();
    ReportBar(par{0.f}, false);
  }
  IsClear = false;
  lineLong = 0;
}

// ---------------------------------------------------------------------------
// The eraser

void PlayerController::EraseCircleTest(engine::Vector2 world) {
  IsClear = false;
  const auto hits = engine::Physics2D::CircleCastAll(world, kCircleRadius, {0, 0}, kCastDistance, raycastMask);
  for (const engine::RaycastHit2D& hit : hits) {
    engine::Collider2D* collider = hit.collider;
    if (!collider) continue;
    const int layer = collider->gameObject()->layer;
    if (layer == kPassBoxLayer) {
      IsClear = true;
    } else if (layer == kPassPointLayer && collider->enabled()) {
      // Switched off, so the same point counts once per stroke.
      ++numPointPass;
      ReportBar(par{int32_t{numPointPass}}, true);
      collider->SetEnabled(false);
    }
  }
}

void PlayerController::EraserLanding(engine::Vector2 world) {
  if (engine::LineRenderer* line = EraseLine.Get()) line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  EraseCircleTest(world);
}

void PlayerController::EraserMove(engine::Vector2 world) {
  engine::LineRenderer* line = EraseLine.Get();
  if (!line) {
    engine::Log::Error("PlayerController: EraseLine is not set; the eraser cannot rub");
    return;
  }
  const engine::Vector2 last = line->positionCount() > 0 ? line->GetPosition(line->positionCount() - 1).xy() : world;
  if (world == last) return;
  MoveToolTo(world);
  StartToolSound(kEraseSfx);
  line->AddPoint(engine::Vector3(world));
  // The eraser only counts pass points while the stroke stays inside the
  // erase area; once it leaves, the rest of the stroke cannot win.
  if (IsClear) EraseCircleTest(world);
}

void PlayerController::EraserLift() {
  StopToolSound();
  ClearLine(EraseLine);
  HideTool();
  if (GameplayManager::Ins) {
    if (IsClear && !IsWin) {
      GameplayManager::Ins->CheckWin(par{int32_t{numPointPass}});
    } else {
      Vibrate();
      GameplayManager::Ins->CheckWin(par{int32_t{0}});
    }
  }
  IsClear = false;
  numPointPass = 0;
}
