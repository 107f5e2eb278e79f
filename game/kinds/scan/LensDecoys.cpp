#include "game/kinds/scan/LensDecoys.h"

#include "engine/core/Time.h"
#include "game/core/BaseLevelController.h"
#include "game/levels/LevelReactions.h"

namespace {

// The dwell counts whole frames, as the lens's own does: 30 frames of 1/60 s
// summed in floats land a hair under 0.5.
constexpr float kDwellSlack = 1e-4f;

}  // namespace

void LensDecoys::Dwell(BaseLevelController& level, engine::Vector2 lensAt, bool overTarget, float threshold) {
  // On a target the lens is finding, not failing: it has left any decoy.
  const int under = overTarget ? -1 : Reactions::MatchOn(level, lensAt);
  if (under != spot_) {
    spot_ = under;
    time_ = 0;
    answered_ = false;
  }
  if (spot_ < 0 || answered_) return;
  time_ += engine::Time::deltaTime;
  if (time_ + kDwellSlack < threshold) return;
  answered_ = true;
  PlayReaction(level, static_cast<size_t>(spot_));
}

void LensDecoys::Reset() {
  spot_ = -1;
  time_ = 0;
  answered_ = false;
}
