#pragma once
// Physics2D: queries against the colliders of the scene, in world units.
// There is no simulation; colliders are found where their transforms put
// them at the moment of the query (autoSyncTransforms), so a query right
// after moving, activating or enabling an object, or changing its layer,
// sees the change. Shape fields written directly are seen from the next
// frame on (at once for colliders made this frame, or after SyncTransforms()).
//
// Hit order, the same for every query and stable from run to run:
//  - casts along a non-zero direction: nearest first (distance along it);
//  - then, and for every overlap or zero-direction query, topmost in draw
//    order first: higher sorting order first (0 for all objects unless the
//    renderer installs a provider), then later in the hierarchy first
//    (depth-first order of the scene's roots and children, so a later sibling
//    or a child lies above what comes before it), then, for several colliders
//    of one object, in the order they were added.
// Disabled colliders and colliders of inactive or destroyed objects are never
// found. A layer mask has bit (1 << layer) set for each layer to look at.
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Types.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;       // world units: where the ray or circle first touches
  Vector2 normal;      // surface normal there; zero for a hit at the start
  float distance = 0;  // along the direction, world units
  float fraction = 0;  // distance / the query's distance
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // When false, colliders keep the poses of the last SyncTransforms().
  static inline bool autoSyncTransforms = true;
  static void SyncTransforms();

  // Colliders containing the point.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);
  // Colliders touching the circle (a negative radius counts as zero).
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kAllLayers);

  // A ray from origin; colliders that contain the origin are hit at distance
  // 0. A zero direction (or a distance of 0) is a point test at the origin.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kAllLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              int layerMask = kAllLayers);
  // A circle swept from origin; with a zero direction it finds every
  // collider the circle overlaps where it stands.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                 int layerMask = kAllLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                 float distance = kInfinity, int layerMask = kAllLayers);

  // The renderer may tell the queries which object draws above which:
  // provider returns the sorting order of an object (higher is on top).
  static void SetSortingOrderProvider(std::function<int(const GameObject&)> provider);
};

}  // namespace engine
