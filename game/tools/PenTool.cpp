#include "game/tools/PenTool.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/tools/PlayerController.h"

bool PenTool::Arm(PlayerController& tools, BaseLevelController& /*level*/) {
  tools.SetTool(tools.DrawPen.Get());
  return true;
}

bool PenTool::Landing(PlayerController& tools, engine::Vector2 world) {
  if (engine::LineRenderer* line = tools.DrawLine.Get())
    line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  // A stroke that starts off the path is drawn, but can never win.
  tools.IsClear = tools.PointTest(world) != nullptr;
  return true;
}

void PenTool::Move(PlayerController& tools, engine::Vector2 world) {
  engine::LineRenderer* line = tools.DrawLine.Get();
  if (!line) {
    engine::Log::Error("PlayerController: DrawLine is not set; the pen cannot draw");
    return;
  }
  const engine::Vector2 last =
      line->positionCount() > 0 ? line->GetPosition(line->positionCount() - 1).xy() : world;
  if (world == last) return;
  tools.MoveToolTo(world);
  tools.StartToolSound(kDrawSfx);
  tools.lineLong += engine::Vector2::Distance(last, world);
  line->AddPoint(engine::Vector3(world));
  // Once off the path, the rest of the stroke is neither tested nor reported,
  // even if the finger comes back onto it.
  if (!tools.IsClear) return;
  if (tools.PointTest(world))
    tools.SendFillBar(par{tools.lineLong}, false);
  else
    tools.IsClear = false;
}

void PenTool::Lift(PlayerController& tools, engine::Vector2 /*world*/) {
  tools.StopToolSound();
  if (engine::LineRenderer* line = tools.DrawLine.Get()) line->Clear();
  tools.HideTool();
  if (tools.IsClear && !tools.IsWin) {
    tools.SendCheckWin(par{tools.lineLong});
  } else {
    tools.Vibrate();
    tools.SendFillBar(par{0.f}, false);
  }
  tools.IsClear = false;
  tools.lineLong = 0;
}

void PenTool::Cancel(PlayerController& tools) {
  tools.HideTool();
  tools.SendFillBar(par{0.f}, false);
}
