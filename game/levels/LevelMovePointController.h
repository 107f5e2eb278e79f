#pragma once
// A target marker of the move levels. Drag reports (par) carry a
// reference to the target under the item.
// Stand-in: the move levels are not built yet, so it holds nothing.
#include "engine/core/Component.h"

class LevelMovePointController : public engine::Component {};
