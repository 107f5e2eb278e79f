#include "game/kinds/erase/EraserTool.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/erase/EraseVerdict.h"
#include "game/tools/PlayerController.h"

bool EraserTool::Arm(PlayerController& tools, BaseLevelController& level) {
  auto* erase = dynamic_cast<EraseLevelController*>(&level);
  if (!erase) {
    engine::Log::Error("PlayerController: the erase level \"" + level.gameObject()->name + "\" is a " +
                       level.TypeName() + ", not an EraseLevelController; the tools stay off");
    return false;
  }
  level_.Reset(erase);
  tools.SetTool(tools.EraseEraser.Get());
  // EraseCam never clears, so rubbed-out strokes stay; a new level starts
  // from an untouched texture.
  tools.EnsureEraseTexture(true);
  if (engine::RawImage* mask = erase->MaskObject.Get())
    mask->texture = tools.eraseRenderTextureShared();
  else
    engine::Log::Error("PlayerController: " + erase->gameObject()->name +
                       " has no MaskObject; strokes will not show");
  return true;
}

void EraserTool::CircleTest(PlayerController& tools, engine::Vector2 world) {
  tools.IsClear = false;
  const float radius = PlayerController::kCircleRadius * tools.levelScale();
  const auto hits = engine::Physics2D::CircleCastAll(world, radius, {0, 0}, PlayerController::kCastDistance,
                                                     tools.raycastMask);
  for (const engine::RaycastHit2D& hit : hits) {
    engine::Collider2D* collider = hit.collider;
    if (!collider) continue;
    const int layer = collider->gameObject()->layer;
    if (layer == engine::Layer::PassBox) {
      tools.IsClear = true;
    } else if (layer == engine::Layer::PassPoint && collider->enabled()) {
      // Switched off, so the same point counts once per stroke.
      ++tools.numPointPass;
      tools.SendFillBar(EraseVerdict{.passed = tools.numPointPass}, true);
      collider->SetEnabled(false);
    }
  }
}

bool EraserTool::Landing(PlayerController& tools, engine::Vector2 world) {
  // The window, or the ad banner under it, changed size since the level
  // began: the mask takes the new size, so the stroke shows under the finger.
  if (tools.EnsureEraseTexture())
    if (EraseLevelController* erase = level_.Get())
      if (engine::RawImage* mask = erase->MaskObject.Get()) mask->texture = tools.eraseRenderTextureShared();
  // The cover of a failed stroke may still be fading in: it is back now, so
  // the new stroke rubs an untouched picture.
  if (EraseLevelController* erase = level_.Get()) erase->FinishCoverFade();
  if (engine::LineRenderer* line = tools.EraseLine.Get())
    line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  CircleTest(tools, world);
  return true;
}

void EraserTool::Move(PlayerController& tools, engine::Vector2 world) {
  engine::LineRenderer* line = tools.EraseLine.Get();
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
  if (tools.IsClear) CircleTest(tools, world);
}

void EraserTool::Lift(PlayerController& tools, engine::Vector2 /*world*/) {
  tools.StopToolSound();
  if (engine::LineRenderer* line = tools.EraseLine.Get()) {
    if (EraseLevelController* erase = level_.Get()) {
      std::vector<engine::Vector2> stroke;
      for (const engine::Vector3& p : line->positions()) stroke.push_back(p.xy());
      erase->SetStroke(std::move(stroke));
    }
    line->Clear();
  }
  tools.HideTool();
  if (tools.IsClear && !tools.IsWin) {
    tools.SendCheckWin(EraseVerdict{.passed = tools.numPointPass});
  } else {
    tools.Vibrate();
    tools.SendCheckWin(EraseVerdict{});
  }
  tools.IsClear = false;
  tools.numPointPass = 0;
}

void EraserTool::Cancel(PlayerController& tools) {
  tools.HideTool();
  // The eraser switched off the points it crossed; a stroke that is never
  // judged must hand them back, or the level could not be solved any more.
  if (EraseLevelController* erase = level_.Get()) {
    erase->EnableAllPoints();
    erase->FadeCoverBack();
  }
  tools.numPointPass = 0;
  tools.SendFillBar(EraseVerdict{}, false);
}
