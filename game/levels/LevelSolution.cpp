#include "game/levels/LevelSolution.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/BaseLevelController.h"
#include "game/levels/LevelSpace.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelSolution>("LevelSolution");

}  // namespace

void LevelSolution::Fields(engine::FieldVisitor& v) {
  v.Field("solution", solution);    // strokes of [x, y], world units from the level root
  v.Field("rest", rest);            // frames still at each point, optional
  v.Field("wrong", wrong);          // the same, optional
  v.Field("wrongRest", wrongRest);  // frames still at each point of wrong[w], optional
}

LevelSolution::Stroke LevelSolution::ToWorld(const Stroke& stroke) const {
  // On the level root: the points grow with the level's picture.
  const auto* level = gameObject()->GetComponent<BaseLevelController>();
  const engine::Vector2 origin = transform()->position().xy();
  Stroke out;
  out.reserve(stroke.size());
  for (const engine::Vector2& p : stroke) out.push_back(level ? LevelSpace::ToWorld(*level, p) : origin + p);
  return out;
}
