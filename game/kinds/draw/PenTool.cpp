#include "game/kinds/draw/PenTool.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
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

PenTool::~PenTool() {
  if (engine::LineRenderer* line = line_.Get(); line && lineWidth_ >= 0) line->width = lineWidth_;
  if (engine::Transform* pen = pen_.Get()) pen->SetLocalScale(penScale_);
}

void PenTool::FitToLevel(PlayerController& tools) {
  const float s = tools.levelScale();
  if (engine::LineRenderer* line = line_.Get(); line && lineWidth_ >= 0) line->width = lineWidth_ * s;
  if (engine::Transform* pen = pen_.Get())
    pen->SetLocalScale({penScale_.x * s, penScale_.y * s, penScale_.z});
}

bool PenTool::Arm(PlayerController& tools, BaseLevelController& /*level*/) {
  line_ = tools.DrawLine;
  if (const engine::LineRenderer* line = line_.Get()) lineWidth_ = line->width;
  pen_ = tools.DrawPen;
  if (const engine::Transform* pen = pen_.Get()) penScale_ = pen->localScale();
  tools.SetTool(pen_.Get());
  // A flash of the level before ends first, giving the line its own colour back.
  engine::Tweens::Kill(kFailTween, true);
  if (engine::LineRenderer* line = line_.Get()) lineColor_ = line->color;
  return true;
}

bool PenTool::Landing(PlayerController& tools, engine::Vector2 world) {
  FitToLevel(tools);
  StopFlash();
  if (engine::LineRenderer* line = line_.Get())
    line->SetPositions({engine::Vector3(world), engine::Vector3(world)});
  // A stroke that starts off the path is drawn, but can never win.
  IsClear = tools.PointTest(world) != nullptr;
  return true;
}

void PenTool::Move(PlayerController& tools, engine::Vector2 world) {
  engine::LineRenderer* line = line_.Get();
  if (!line) {
    engine::Log::Error("PlayerController: DrawLine is not set; the pen cannot draw");
    return;
  }
  const engine::Vector2 last =
      line->positionCount() > 0 ? line->GetPosition(line->positionCount() - 1).xy() : world;
  if (world == last) return;
  tools.MoveToolTo(world);
  tools.StartToolSound(kDrawSfx);
  lineLong += engine::Vector2::Distance(last, world) / tools.levelScale();
  line->AddPoint(engine::Vector3(world));
  // Once off the path, the rest of the stroke is neither tested nor reported,
  // even if the finger comes back onto it.
  if (!IsClear) return;
  if (tools.PointTest(world))
    tools.SendFillBar(DrawVerdict{.length = lineLong}, false);
  else
    IsClear = false;
}

void PenTool::Lift(PlayerController& tools, engine::Vector2 /*world*/) {
  tools.StopToolSound();
  tools.HideTool();
  // Every stroke is judged, on the path or not, so a failure is always
  // answered the same way.
  const int reactionsBefore = ReactionsPlayed();
  if (!tools.IsWin) tools.SendCheckWin(DrawVerdict{.length = lineLong, .onPath = IsClear});
  // A win ends the level and its picture takes over; anything else failed,
  // and a stroke the level answered with a reaction of its own just fades.
  if (tools.IsWin) {
    if (engine::LineRenderer* line = line_.Get()) line->Clear();
  } else {
    FlashFailedStroke(ReactionsPlayed() == reactionsBefore);
  }
  IsClear = false;
  lineLong = 0;
}

void PenTool::Cancel(PlayerController& tools) {
  StopFlash();
  tools.HideTool();
  tools.SendFillBar(DrawVerdict{}, false);
  IsClear = false;
  lineLong = 0;
}

void PenTool::FlashFailedStroke(bool plain) {
  if (plain && SoundManager::Ins) SoundManager::Ins->PlaySFX(kLoseSfx, false);
  engine::LineRenderer* line = line_.Get();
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

void PenTool::StopFlash() {
  if (!flashing_) return;
  flashing_ = false;
  engine::Tweens::Kill(kFailTween);
  if (engine::LineRenderer* line = line_.Get()) {
    line->Clear();
    line->color = lineColor_;
  }
}
