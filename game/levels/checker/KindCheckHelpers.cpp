/*
 * Answers geometric questions about a live level for its checks: which colliders count as targets,
 * where a point misses them all, and where a path stops short of a box. FreeSpot probes through
 * OverTarget, which queries physics, while Targets walks the level's own objects. Nothing is kept
 * between calls, so each answer holds only for the level as it stands at that moment.
 */
#include "game/levels/checker/KindCheckHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/LevelKind.h"

namespace KindChecks {

namespace {
// Must name the same layers as the test in Targets, or listed targets and point hits would
// disagree.
constexpr int kTargetMask = engine::LayerMask::Of({engine::Layer::PassBox, engine::Layer::PassPoint});
}

std::vector<engine::Collider2D*> Targets(const BaseLevelController& level) {
  std::vector<engine::Collider2D*> out;
  for (engine::Collider2D* c : level.gameObject()->GetComponentsInChildren<engine::Collider2D>()) {
    const int layer = c->gameObject()->layer;
    if (c->enabled() && (layer == engine::Layer::PassBox || layer == engine::Layer::PassPoint))
      out.push_back(c);
  }
  return out;
}

bool OverTarget(engine::Vector2 world) {
  return engine::Physics2D::OverlapPoint(world, kTargetMask) != nullptr;
}

engine::Vector2 FreeSpot(const BaseLevelController& level, engine::Vector2 near, float radius) {
  const engine::Vector2 centre = level.transform()->position().xy();
  // Rings reach 2 * radius so that a start at the picture's edge can still find a spot on the far
  // side.
  for (float r = 0; r <= 2 * radius; r += 0.25f) {
    for (int a = 0; a < 16; ++a) {
      const float angle = static_cast<float>(a) * 3.14159265f / 8.f;
      const engine::Vector2 p = near + engine::Vector2{std::cos(angle), std::sin(angle)} * r;
      if (engine::Vector2::Distance(p, centre) <= radius && !OverTarget(p)) return p;
    }
  }
  // The caller can't tell this fallback from a free spot; OverTarget on the result can.
  return near;
}

void RequireAnimations(LevelCheck& check, const engine::CharacterAnimation& anim,
                       const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!anim.HasAnimation(name)) check.Problem("Anim has no animation \"" + name + "\"");
}

bool PartOf(const engine::GameObject& object, const std::string& what, CheckPart& out) {
  // Name and aimed are set even when the result is false; only world is then left untouched.
  out.name = what + " \"" + object.name + "\"";
  out.aimed = true;
  if (auto* collider = object.GetComponent<engine::Collider2D>()) {
    out.world = collider->bounds();
    return true;
  }
  const engine::RectTransform* rect = object.rectTransform();
  if (!rect) return false;
  out.world = rect->WorldBounds();
  return true;
}

engine::Vector2 JustOutside(const engine::Rect& bounds, engine::Vector2 from, float margin) {
  const engine::Vector2 centre = bounds.Center();
  engine::Vector2 d = from - centre;
  const float length = d.Magnitude();
  // With `from` on the centre there is no direction, so it goes right.
  d = length > 1e-4f ? d * (1.f / length) : engine::Vector2{1, 0};
  const float halfW = bounds.width / 2, halfH = bounds.height / 2;
  const float tx = std::fabs(d.x) > 1e-4f ? halfW / std::fabs(d.x) : 1e9f;
  const float ty = std::fabs(d.y) > 1e-4f ? halfH / std::fabs(d.y) : 1e9f;
  // The nearer side is where the ray leaves: half sizes 1 and 0.5 with d (0.6, 0.8) give tx 1.67,
  // ty 0.625, so it exits at 0.625. The margin runs along the ray, not square to the side.
  return centre + d * (std::min(tx, ty) + margin);
}

std::vector<engine::Vector2> Densify(const std::vector<engine::Vector2>& stroke, float step) {
  std::vector<engine::Vector2> out;
  for (size_t i = 0; i < stroke.size(); ++i) {
    if (i > 0) {
      const engine::Vector2 a = stroke[i - 1], b = stroke[i];
      // Length 1 with step 0.3 gives 4 pieces, so 3 points go between. A repeated point gives 0
      // pieces and adds none. Step must be above zero.
      const int pieces = static_cast<int>(std::ceil(engine::Vector2::Distance(a, b) / step));
      for (int k = 1; k < pieces; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / pieces));
    }
    out.push_back(stroke[i]);
  }
  return out;
}

std::string Describe(engine::Vector2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
  return text;
}

}  // namespace KindChecks
