/*
 * Hands the settings shared by all level kinds to the visitor, by name.
 */
#include "game/core/BaseLevelController.h"

#include "engine/res/FieldVisitor.h"

void BaseLevelController::Fields(engine::FieldVisitor& v) {
  v.Field("levelType", levelType);
  v.Field("levelComment", levelComment);
  v.Field("tutorial", tutorial);
  v.Field("hintLesson", hintLesson);
}
