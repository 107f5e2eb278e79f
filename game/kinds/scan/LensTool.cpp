/*
 * Turns the finger's moving and resting frames into time spent on a target, and that time into
 * numbered reports. Arm ties the tool to one scan level, whose scale and decoys the later frames
 * use. Move and Rest both end in Dwell and share one clock, so time gathered while moving still
 * counts once the finger rests.
 */
#include "game/kinds/scan/LensTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/kinds/scan/ScanVerdict.h"
#include "game/levels/LevelSpace.h"
#include "game/tools/PlayerController.h"

namespace {

// Frame times are summed in floats: 30 frames of 1/60 s land a hair under
// 0.5. The dwell is meant in whole frames, so that hair does not cost one.
constexpr float kDwellSlack = 1e-4f;

}  // namespace

bool LensTool::Arm(PlayerController& tools, BaseLevelController& level) {
  auto* scan = dynamic_cast<ScanLevelController*>(&level);
  if (!scan) {
    engine::Log::Error("PlayerController: the scan level \"" + level.gameObject()->name + "\" is a " +
                       level.TypeName() + ", not a ScanLevelController; the tools stay off");
    return false;
  }
  engine::RectTransform* lens = scan->ScanTool.Get();
  if (!lens) {
    engine::Log::Error("PlayerController: the scan level \"" + level.gameObject()->name +
                       "\" has no ScanTool; there is no lens to sweep and the tools stay off");
    return false;
  }
  // Both checks come first, so a refused level leaves the tool and level_ as they were.
  tools.SetTool(lens);
  level_.Reset(scan);
  return true;
}

engine::Vector2 LensTool::PictureOffset() const {
  const ScanLevelController* scan = level_.Get();
  return {0, kLift * (scan ? LevelSpace::Scale(*scan) : 1.f)};
}

bool LensTool::Landing(PlayerController&, engine::Vector2) {
  scanTime_ = 0;
  decoys_.Reset();
  return true;
}

void LensTool::Move(PlayerController& tools, engine::Vector2 world) {
  const engine::Vector2 lensAt = world + PictureOffset();
  tools.MoveToolTo(lensAt);
  Dwell(tools, lensAt, kMovingDwell, true);
}

void LensTool::Rest(PlayerController& tools, engine::Vector2 world) {
  Dwell(tools, world + PictureOffset(), kRestingDwell, false);
}

// The lens stays where it was and stays visible.
void LensTool::Lift(PlayerController&, engine::Vector2) {}

// numPointPass is kept: finds already reported still count after a cancelled touch.
void LensTool::Cancel(PlayerController&) {
  scanTime_ = 0;
  decoys_.Reset();
}

void LensTool::Dwell(PlayerController& tools, engine::Vector2 lensAt, float threshold, bool checkFirst) {
  const engine::Collider2D* found = tools.PointTest(lensAt);
  // Runs before the early return below, because decoys gather their time on the frames without a
  // target.
  if (ScanLevelController* level = level_.Get()) decoys_.Dwell(*level, lensAt, found != nullptr, threshold);
  // Sliding straight from one target onto another keeps the time, so the second may report at
  // once.
  if (!found) {
    scanTime_ = 0;
    return;
  }
  // Not reset by a report: while the lens stays, every frame reports again.
  scanTime_ += engine::Time::deltaTime;
  // With 0.6 s gathered, a moving frame reports but a resting one waits for 0.75.
  if (scanTime_ + kDwellSlack < threshold) return;
  // Counts reporting frames, not distinct objects: three such frames on one target add 3.
  ++numPointPass;
  const ScanVerdict check{.found = numPointPass, .objectId = found->gameObject()->GetInstanceID()};
  const ScanVerdict bar{.found = numPointPass};
  if (checkFirst) {
    tools.SendCheckWin(check);
    tools.SendFillBar(bar, true);
  } else {
    tools.SendFillBar(bar, true);
    tools.SendCheckWin(check);
  }
}
