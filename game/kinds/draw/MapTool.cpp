/*
 * Builds the colliders of a draw level's path when the component wakes. BuildPath takes the line
 * PathLine finds, brings it and the extra routes into this object's local units, and lays circles
 * or boxes along them on child objects. Each call adds a new set of pieces and removes none. The
 * model collider is kept apart from those pieces and is replaced only by CreateModelCollider.
 */
#include "game/kinds/draw/MapTool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "game/kinds/draw/DrawLevelController.h"

namespace {

using engine::Vector2;

const bool kRegistered =
    engine::RegisterComponent<MapTool>("MapTool", {{"CreateModelCollider", &MapTool::CreateModelCollider}});

constexpr const char* kPiecePrefix = "Piece";

// Points every `spacing` along the polyline, ends included.
std::vector<Vector2> Resample(const std::vector<Vector2>& line, float spacing) {
  std::vector<Vector2> out;
  if (line.empty()) return out;
  // The start is added once and each segment then adds only its steps up to its own end, so a
  // corner shared by two segments is not doubled.
  out.push_back(line.front());
  for (size_t i = 1; i < line.size(); ++i) {
    const Vector2 a = line[i - 1];
    const Vector2 b = line[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / spacing)));
    for (int k = 1; k <= steps; ++k)
      out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  return out;
}

}  // namespace

void MapTool::Awake() { BuildPath(); }

// Looks in order at the line set on the tool, the first child of hintObject, and the hint line of
// the level above. A hintObject that has a child ends the search, even when that child carries no
// line.
engine::LineRenderer* MapTool::PathLine() const {
  if (engine::LineRenderer* l = line.Get()) return l;
  if (const engine::GameObject* hint = hintObject.Get(); hint && hint->transform()->childCount() > 0)
    return hint->transform()->GetChild(0)->gameObject()->GetComponent<engine::LineRenderer>();
  if (const auto* draw = gameObject()->GetComponentInParent<DrawLevelController>()) return draw->HintLine();
  return nullptr;
}

bool MapTool::BuildPath() {
  const engine::LineRenderer* path = PathLine();
  if (!path || path->positionCount() < 2) {
    engine::Log::Error("MapTool on " + gameObject()->Path() +
                       ": no line of two or more points to follow; no path");
    return false;
  }
  // Written as a negated test so that NaN is refused too. The width must be positive because half
  // of it becomes the spacing Resample divides by.
  if (!(pathWidth > 0)) {
    engine::Log::Error("MapTool on " + gameObject()->Path() + ": pathWidth must be above 0; no path");
    return false;
  }
  // The line's points in this object's local units. The level root's own
  // placement cancels out; its local units are canvas units, 128 of them to
  // the world unit, which gives the width in local units.
  const engine::Transform* root = transform();
  if (const auto* level = gameObject()->GetComponentInParent<BaseLevelController>())
    root = level->transform();
  const engine::Affine2 rootInverse = root->LocalToWorld().Inverse();
  // The product in brackets takes this object's units to the root's; its inverse takes root units
  // back to this object's, which is where collider points are stored.
  const engine::Affine2 toolFromRoot = (rootInverse * transform()->LocalToWorld()).Inverse();
  const engine::Affine2 lineToRoot = rootInverse * path->transform()->LocalToWorld();
  // Goes through the root's units on the way. The extra routes use this same conversion, so they
  // are read as world points exactly when the path line is.
  const auto toTool = [&](Vector2 p) {
    const Vector2 inRoot = path->useWorldSpace ? rootInverse.Apply(p) : lineToRoot.Apply(p);
    return toolFromRoot.Apply(inRoot);
  };
  std::vector<std::vector<Vector2>> lines(1);
  for (const engine::Vector3& p : path->positions()) lines.front().push_back(toTool(p.xy()));
  for (const std::vector<Vector2>& route : routes) {
    if (route.size() < 2) {
      engine::Log::Error("MapTool on " + gameObject()->Path() +
                         ": a route of fewer than two points; skipped");
      continue;
    }
    lines.emplace_back();
    for (const Vector2& p : route) lines.back().push_back(toTool(p));
  }
  // Length of one root unit measured in this object's units: a tool scaled by 2 under the root
  // gives 0.5, so its colliders do not come out twice as wide. The floor keeps the width above
  // zero.
  const float toolScale = std::max(toolFromRoot.ApplyVector({1, 0}).Magnitude(), 1e-6f);
  const float unitsPerWorld = root == transform() ? 1.f : engine::Screen::kUnitsPerWorldUnit;
  // For a width of 0.8 under a level root, with the tool unscaled, this is 0.8 * 128 * 0.5 = 51.2
  // local units.
  const float halfWidth = pathWidth * unitsPerWorld * 0.5f * toolScale;

  int index = 0;
  // The index runs on across all lines, so piece names stay unique within one build.
  const auto piece = [&] {
    engine::GameObject* g = engine::GameObject::Create(kPiecePrefix + std::to_string(index++), transform());
    g->layer = engine::Layer::PassBox;
    return g;
  };
  for (const std::vector<Vector2>& points : lines) {
    if (colliderType == ColliderType::Circle) {
      // Centres lie at most one radius apart, so neighbouring circles always overlap. Midway
      // between two centres the band still reaches about 0.87 of halfWidth to each side.
      for (const Vector2& p : Resample(points, halfWidth)) {
        auto* circle = piece()->AddComponent<engine::CircleCollider2D>();
        circle->offset = p;
        circle->radius = halfWidth;
      }
      continue;
    }
    // One box per segment, stretched by half the width at both ends, so the
    // pieces overlap at the bends.
    for (size_t i = 1; i < points.size(); ++i) {
      const Vector2 a = points[i - 1];
      const Vector2 b = points[i];
      const float length = Vector2::Distance(a, b);
      // Points that nearly coincide give no direction, and the division below would blow up.
      if (length < 1e-4f) continue;
      const Vector2 along = (b - a) / length * halfWidth;
      // A quarter turn of along, so it has the same length. For a = (0, 0), b = (10, 0) and
      // halfWidth 2, the corners are (-2, -2), (12, -2), (12, 2) and (-2, 2).
      const Vector2 across{-along.y, along.x};
      piece()->AddComponent<engine::PolygonCollider2D>()->points = {a - along - across, b + along - across,
                                                                    b + along + across, a - along + across};
    }
  }
  return true;
}

void MapTool::Fields(engine::FieldVisitor& v) {
  v.Field("levelName", levelName);
  v.Field("colliderType", colliderType);
  v.Field("levelParent", levelParent);
  v.Field("animObject", animObject);
  v.Field("drawLevel", drawLevel);
  v.Field("hintObject", hintObject);
  v.Field("hintCollider", hintCollider);
  v.Field("line", line);
  v.Field("multiBy", multiBy);
  v.Field("pathWidth", pathWidth);  // world units
  v.Field("routes", routes);        // lines of [x, y], the path line's units
}

void MapTool::CreateModelCollider() {
  // The engine frees components at the end of the frame; switched off first,
  // the old collider is never found again from this moment on.
  if (engine::PolygonCollider2D* old = modelCollider.Get()) {
    old->SetEnabled(false);
    engine::Destroy(old);
  }
  modelCollider.Reset(gameObject()->AddComponent<engine::PolygonCollider2D>());
}

engine::PolygonCollider2D* MapTool::modelColliderGet() const { return modelCollider.Get(); }
