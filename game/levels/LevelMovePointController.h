#pragma once
// A target marker of the move levels. Its behaviour is filled in with the
// move level kind; until then it is an empty component so that gesture
// reports can carry references to it.
#include "engine/core/Component.h"

class LevelMovePointController : public engine::Component {};
