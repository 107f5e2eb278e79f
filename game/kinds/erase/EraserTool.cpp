#include "game/kinds/erase/EraserTool.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/erase/EraseVerdict.h"
#include "game/tools/PlayerController.h"

namespace {

// A new screen-sized texture in `texture` when it is missing, of another
// size, or `fresh`; true when it made one.
bool FitTexture(std::shared_ptr<engine::RenderTexture>& texture, bool fresh) {
  const int w = engine::Screen::width;
  const int h = engine::Screen::DrawableHeight();  // the canvas: the window above the ad banner
  if (!fresh && texture && texture->width() == w && texture->height() == h) return false;
  texture = std::make_shared<engine::RenderTexture>(w, h, 24);
  return true;
}

// The erase camera draws into `texture`.
void AimCamera(PlayerController& tools, const std::shared_ptr<engine::RenderTexture>& texture) {
  if (engine::Camera* cam = tools.EraseCam.Get())
    cam->targetTexture = texture;
  else
    engine::Log::Error("PlayerController: EraseCam is not set; the eraser cannot rub anything out");
}

}  // namespace

void EraserTool::ReadyCamera(PlayerController& tools) {
  std::shared_ptr<engine::RenderTexture> texture;
  if (const engine::Camera* cam = tools.EraseCam.Get()) texture = cam->targetTexture;
  FitTexture(texture, false);
  AimCamera(tools, texture);
}

EraserTool::~EraserTool() {
  if (engine::LineRenderer* line = line_.Get(); line && lineWidth_ >= 0) line->width = lineWidth_;
  if (engine::Transform* eraser = eraser_.Get()) eraser->SetLocalScale(eraserScale_);
}

bool EraserTool::EnsureTexture(PlayerController& tools, bool fresh) {
  const bool made = FitTexture(texture_, fresh);
  AimCamera(tools, texture_);
  return made;
}

void EraserTool::FitToLevel(PlayerController& tools) {
  const float s = tools.levelScale();
  if (engine::LineRenderer* line = line_.Get(); line && lineWidth_ >= 0) line->width = lineWidth_ * s;
  if (engine::Transform* eraser = eraser_.Get())
    eraser->SetLocalScale({eraserScale_.x * s, eraserScale_.y * s, eraserScale_.z});
}

bool EraserTool::Arm(PlayerController& tools, BaseLevelController& level) {
  auto* erase = dynamic_cast<EraseLevelController*>(&level);
  if (!erase) {
    engine::Log::Error("PlayerController: the erase level \"" + level.gameObject()->name + "\" is a " +
                       level.TypeName() + ", not an EraseLevelController; the tools stay off");
    return false;
  }
  level_.Reset(erase);
  line_ = tools.EraseLine;
  if (const engine::LineRenderer* line = line_.Get()) lineWidth_ = line->width;
  eraser_ = tools.EraseEraser;
  if (const engine::Transform* eraser = eraser_.Get()) eraserScale_ = eraser->localScale();
  tools.SetTool(eraser_.Get());
  // EraseCam never clears, so rubbed-out strokes stay; a new level starts
  // from an untouched texture.
  EnsureTexture(tools, true);
  if (engine::RawImage* mask = erase->MaskObject.Get())
    mask->texture = texture_;
  else
    engine::Log::Error("PlayerController: " + erase->gameObject()->name +
                       " has no MaskObject; strokes will not show");
  return true;
}

void EraserTool::CircleTest(PlayerController& tools, engine::Vector2 world) {
  IsClear = false;
  const float radius = kCircleRadius * tools.levelScale();
  const auto hits = engine::Physics2D::CircleCastAll(world, radius, {0, 0}, PlayerController::kCastDistance,
                                                     tools.raycastMask);
  for (const engine::RaycastHit2D& hit : hits) {
    engine::Collider2D* collider = hit.collider;
    if (!collider) continue;
    const int layer = collider->gameObject()->layer;
    if (layer == engine::Layer::PassBox) {
      IsClear = true;
    } else if (layer == engine::Layer::PassPoint && collider->enabled()) {
      // Switched off, so the same point counts once per stroke.
      ++numPointPass;
      tools.SendFillBar(EraseVerdict{.passed = numPointPass}, true);
      collider->SetEnabled(false);
    }
  }
}

bool EraserTool::Landing(PlayerController& tools, engine::Vector2 world) {
  FitToLevel(tools);
  // The window, or the ad banner under it, changed size since the level
  // began: the mask takes the new size, so the stroke shows under the finger.
  if (EnsureTexture(tools, false))
    if (EraseLevelController* erase = level_.Get())
      if (engine::RawImage* mask = erase->MaskObject.Get()) mask->texture = texture_;
  // The cover of a failed stroke may still be fading in: it is back now, so
  // the new stroke rubs an untouched picture.
  if (EraseLevelController* erase = level_.Get()) erase->FinishCoverFade();
  if (engine::LineRenderer* line = line_.Get())
    line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  CircleTest(tools, world);
  return true;
}

void EraserTool::Move(PlayerController& tools, engine::Vector2 world) {
  engine::LineRenderer* line = line_.Get();
  if (!line) {
    engine::Log::Error("PlayerController: EraseLine is not set; the eraser cannot rub");
    return;
  }
  const engine::Vector2 last =
      line->positionCount() > 0 ? line->GetPosition(line->positionCount() - 1).xy() : world;
  if (world == last) return;
  tools.MoveToolTo(world);
  tools.StartToolSound(kEraseSfx);
  line->AddPoint(engine::Vector3(world));
  // The eraser only counts pass points while the stroke stays inside the
  // erase area; once it leaves, the rest of the stroke cannot win.
  if (IsClear) CircleTest(tools, world);
}

void EraserTool::Lift(PlayerController& tools, engine::Vector2 /*world*/) {
  tools.StopToolSound();
  if (engine::LineRenderer* line = line_.Get()) {
    if (EraseLevelController* erase = level_.Get()) {
      std::vector<engine::Vector2> stroke;
      for (const engine::Vector3& p : line->positions()) stroke.push_back(p.xy());
      erase->SetStroke(std::move(stroke));
    }
    line->Clear();
  }
  tools.HideTool();
  if (IsClear && !tools.IsWin) {
    tools.SendCheckWin(EraseVerdict{.passed = numPointPass});
  } else {
    tools.Vibrate();
    tools.SendCheckWin(EraseVerdict{});
  }
  IsClear = false;
  numPointPass = 0;
}

void EraserTool::Cancel(PlayerController& tools) {
  tools.HideTool();
  // The eraser switched off the points it crossed; a stroke that is never
  // judged must hand them back, or the level could not be solved any more.
  if (EraseLevelController* erase = level_.Get()) {
    erase->EnableAllPoints();
    erase->FadeCoverBack();
  }
  numPointPass = 0;
  tools.SendFillBar(EraseVerdict{}, false);
}
