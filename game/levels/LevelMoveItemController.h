#pragma once
// A draggable item of the move levels. Drag reports (par) carry a
// reference to the item being dragged.
// Stand-in: the move levels are not built yet, so it holds nothing.
#include "engine/core/Component.h"

class LevelMoveItemController : public engine::Component {};
