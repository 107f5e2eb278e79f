#include "game/levels/checker/LevelValidation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/core/BaseLevelController.h"
#include "game/core/Strings.h"

namespace levelcheck {
namespace {

using engine::Vector2;

// Level numbers on which the tutorial hand shows a tool, and the kind it shows.
struct TutorialLevel {
  int number;
  LevelType type;
};
constexpr TutorialLevel kTutorialLevels[] = {
    {1, LevelType::Move}, {2, LevelType::Erase}, {4, LevelType::Draw}, {10, LevelType::Scan}};

bool OnScreen(Vector2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kViewHalfWidth &&
         std::fabs(p.y) <= kViewHalfHeight;
}

}  // namespace

std::string Fmt(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}

std::string Fmt(Vector2 p) { return "(" + Fmt(p.x) + ", " + Fmt(p.y) + ")"; }

std::vector<engine::Collider2D*> CollidersOf(const BaseLevelController& level) {
  return level.gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
}

bool AnyOnLayer(const std::vector<engine::Collider2D*>& colliders, int layer) {
  return std::any_of(colliders.begin(), colliders.end(),
                     [layer](const engine::Collider2D* c) { return c->gameObject()->layer == layer; });
}

void ValidateAnim(const engine::CharacterAnimation* anim, std::initializer_list<const char*> names,
                  LevelCheck& check) {
  if (!anim) return;
  for (const char* name : names)
    if (!anim->HasAnimation(name)) check.Problem(std::string("Anim has no animation \"") + name + "\"");
  for (const std::string& p : anim->Validate()) check.Problem("Anim: " + p);
}

Vector2 FreePointNear(Vector2 near, float radius, int mask) {
  Vector2 best = near;
  float bestDistance = 1e9f;
  for (float y = -3.5f; y <= 3.0f; y += 0.125f) {
    for (float x = -2.5f; x <= 2.5f; x += 0.125f) {
      const Vector2 p{x, y};
      const float d = Vector2::Distance(p, near);
      if (d >= bestDistance || d < 0.6f) continue;
      if (engine::Physics2D::OverlapCircle(p, radius, mask)) continue;
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

void ValidateCommon(LevelCheck& check, const LevelKind* kind, const std::vector<CheckGesture>& solution) {
  const BaseLevelController& level = check.level;
  if (level.levelComment.empty()) check.Problem("levelComment is empty: the riddle asks nothing");
  for (const std::string& missing : Strings::MissingQuestions(check.number)) check.Problem(missing);
  for (const TutorialLevel& tutorial : kTutorialLevels)
    if (check.number == tutorial.number && level.levelType != tutorial.type)
      check.Problem(std::string("the ") + LevelTypeName(tutorial.type) +
                    " tutorial plays on this level: it must be a " + LevelTypeName(tutorial.type) + " level");
  if (!kind)
    check.Problem(std::string("the root is a ") + level.TypeName() + ", which no level kind plays");
  else if (kind->levelType != level.levelType)
    check.Problem(std::string("levelType is ") + LevelTypeName(level.levelType) + " but the root is a " +
                  level.TypeName() + ", which plays " + LevelTypeName(kind->levelType));

  // The tools look at these layers only; a collider elsewhere is dead weight
  // or a mistake.
  const int tested =
      engine::LayerMask::Of({engine::Layer::PassPoint, engine::Layer::PassBox, engine::Layer::MoveItem});
  for (const engine::Collider2D* c : CollidersOf(level)) {
    const int layer = c->gameObject()->layer;
    if (!((tested >> layer) & 1))
      check.Problem("collider on " + c->gameObject()->name + " is on layer " + std::to_string(layer) + " \"" +
                    engine::LayerMask::LayerToName(layer) + "\", which no tool tests");
  }

  if (solution.empty()) check.Problem("no solution stored (LevelSolution.solution)");
  for (size_t s = 0; s < solution.size(); ++s) {
    const CheckGesture& gesture = solution[s];
    if (gesture.points.empty()) check.Problem("solution gesture " + std::to_string(s) + " has no points");
    for (const Vector2& p : gesture.points)
      if (!OnScreen(p)) {
        check.Problem("solution gesture " + std::to_string(s) + " leaves the screen at " + Fmt(p) +
                      " (world units)");
        break;
      }
  }
}

}  // namespace levelcheck
