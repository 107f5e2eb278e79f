/*
 * Registers the drop target's component and reads its one stored field, the id.
 */
#include "game/kinds/move/LevelMovePointController.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelMovePointController>("LevelMovePointController");

}  // namespace

void LevelMovePointController::Fields(engine::FieldVisitor& v) { v.Field("id", id); }
