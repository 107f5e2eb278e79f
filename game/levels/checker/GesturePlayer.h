#pragma once
// Plays a checker gesture on the live game: finger 0 through the real input
// queue, one engine frame per finger step, exactly as a player's touch.
#include "game/kinds/LevelKind.h"

namespace levelcheck {

// Lands, moves (at most gesture.stepLength per frame), rests where asked,
// lifts, and lets the game settle. False when the landing did not reach the
// tools (it fell on a button).
bool PlayGesture(const CheckGesture& gesture);
// Steps the engine n frames of 1/60 s.
void StepFrames(int n);

}  // namespace levelcheck
