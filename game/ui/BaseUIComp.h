#pragma once
// Common base of everything that lives on the game's UI: the screens
// (BaseUIMenu) and the level screens (BaseLevelController). It adds nothing;
// it only lets the screen code treat both alike.
#include "engine/core/Component.h"

class BaseUIComp : public engine::Component {};
