#include "game/kinds/draw/DrawRoutes.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DrawRoutes>("DrawRoutes");

}  // namespace

void DrawRoutes::Fields(engine::FieldVisitor& v) {
  v.Field("routes", routes);  // strokes of [x, y], the hint line's units
  v.Field("wrong", wrong);    // the same
}
