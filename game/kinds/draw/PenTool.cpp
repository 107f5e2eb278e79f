#include "game/kinds/draw/PenTool.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/draw/DrawVerdict.h"
#include "game/levels/LevelReactions.h"
#include "game/services/sound/SoundManager.h"
#include "game/tools/PlayerController.h"

namespace {
const engine::Color kFailedStrokeColor{0.93f, 0.2f, 0.24f, 1.f};

// How many reactions the live level has played so far.
int ReactionsPlayed() {
  const BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  const LevelReactions* reactions = level ? Reactions::Of(*level) : nullptr;
  int played = 0;
  for (size_t i = 0; reactions && i < reactions->reactions.size(); ++i) played += reactions->PlayedCount(i);
  return played;
}
}  // namespace

bool PenTool::Arm(PlayerController& tools, BaseLevelController& /*level*/) {
  tools.SetTool(tools.DrawPen.Get());
  // A flash of the level before ends first, giving the line its own colour back.
  engine::Tweens::Kill(kFailTween, true);
  if (engine::LineRenderer* line = tools.DrawLine.Get()) lineColor_ = line->color;
  return true;
}

bool PenTool::Landing(PlayerController& tools, engine::Vector2 world) {
  StopFlash(tools);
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
  tools.lineLong += engine::Vector2::Distance(last, world) / tools.levelScale();
  line->AddPoint(engine::Vector3(world));
  // Once off the path, the rest of the stroke is neither tested nor reported,
  // even if the finger comes back onto it.
  if (!tools.IsClear) return;
  if (tools.PointTest(world))
    tools.SendFillBar(DrawVerdict{.length = tools.lineLong}, false);
  else
    tools.IsClear = false;
}

void PenTool::Lift(PlayerController& tools, engine::Vector2 /*world*/) {
  tools.StopToolSound();
  tools.HideTool();
  // Every stroke is judged, on the path or not, so a failure is always
  // answered the same way.
  const int reactionsBefore = ReactionsPlayed();
  if (!tools.IsWin) tools.SendCheckWin(DrawVerdict{.length = tools.lineLong, .onPath = tools.IsClear});
  // A win ends the level and its picture takes over; anything else failed,
  // and a stroke the level answered with a reaction of its own just fades.
  if (tools.IsWin) {
    if (engine::LineRenderer* line = tools.DrawLine.Get()) line->Clear();
  } else {
    FlashFailedStroke(tools, ReactionsPlayed() == reactionsBefore);
  }
  tools.IsClear = false;
  tools.lineLong = 0;
}

void PenTool::Cancel(PlayerController& tools) {
  StopFlash(tools);
  tools.HideTool();
  tools.SendFillBar(DrawVerdict{}, false);
}

void PenTool::FlashFailedStroke(PlayerController& tools, bool plain) {
  if (plain && SoundManager::Ins) SoundManager::Ins->PlaySFX(kLoseSfx, false);
  engine::LineRenderer* line = tools.DrawLine.Get();
  if (!line) return;
  if (line->positionCount() < 2) return line->Clear();
  engine::Tweens::Kill(kFailTween);
  flashing_ = true;
  if (plain) line->color = kFailedStrokeColor;
  const engine::Handle<engine::LineRenderer> target(line);
  const engine::Color own = lineColor_;
  engine::Tweens::To([target] { return target ? target->color.a : 0.f; },
                     [target](float a) {
                       if (engine::LineRenderer* l = target.Get()) l->color.a = a;
                     },
                     0.f, kFailFadeSeconds)
      .SetTarget(line)
      .SetId(kFailTween)
      .OnComplete([target, own] {
        if (engine::LineRenderer* l = target.Get()) {
          l->Clear();
          l->color = own;
        }
      });
}

void PenTool::StopFlash(PlayerController& tools) {
  if (!flashing_) return;
  flashing_ = false;
  engine::Tweens::Kill(kFailTween);
  if (engine::LineRenderer* line = tools.DrawLine.Get()) {
    line->Clear();
    line->color = lineColor_;
  }
}
