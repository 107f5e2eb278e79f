#pragma once
// A draggable item of the move levels. Its behaviour (slide home, ids) is
// filled in with the move level kind; until then it is an empty component
// so that gesture reports can carry references to it.
#include "engine/core/Component.h"

class LevelMoveItemController : public engine::Component {};
