/*
 * Answers point, circle, ray and circle-cast queries on the Box2D world. Each query checks its
 * input, brings the world up to date through Prepared, collects candidate fixtures, tests them
 * exactly and keeps one entry per collider, even if several of its fixtures are hit. Results are
 * then sorted by distance and, at equal distance, by drawing order with the topmost first. The
 * single-result functions run the full query and take its front entry.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

using detail::PhysicsWorld;

// "Infinitely" long rays and casts stop this far away: far beyond any level.
constexpr float kFarDistance = 1e5f;
// Fixture shapes are tested as they stand, in world coordinates, so they need no further
// placement.
const b2Transform kIdentity(b2Vec2_zero, b2Rot(0));

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Positions and directions must be finite, but c and d are only tested for NaN: an infinite radius
// or distance is allowed and is cut to kFarDistance later.
bool CheckInput(const char* query, Vector2 a, Vector2 b = {}, float c = 0, float d = 0) {
  if (Finite(a) && Finite(b) && !std::isnan(c) && !std::isnan(d)) return true;
  Log::Error(std::string("Physics2D.") + query +
             ": a position, direction or size is not a number; nothing found");
  return false;
}

// With autoSyncTransforms off, queries see the poses of the last sync until SyncTransforms is
// called. The result may be null, which callers treat as nothing found.
PhysicsWorld* Prepared() {
  PhysicsWorld* world = PhysicsWorld::Get();
  if (world && Physics2D::autoSyncTransforms) world->SyncIfStale();
  return world;
}

bool LayerInMask(const Collider2D* c, int layerMask) {
  const int layer = c->gameObject()->layer;
  // The range is tested first because shifting by a negative number or by 32 and more is
  // undefined. With mask 192, layer 7 gives 192 >> 7 = 1 and is in; layer 5 gives 6, whose lowest
  // bit is 0, and is out.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Where an object is drawn relative to the others: see the header.
struct DrawKey {
  int sorting = 0;
  std::vector<int> path;  // sibling indices from the scene root down
  int component = 0;
};

int IndexAmong(const std::vector<std::unique_ptr<GameObject>>& list, const GameObject* g) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == g) return static_cast<int>(i);
  return -1;
}

// Walks from the owner up to its root, collecting sibling indices, then reverses them. The third
// child of the second root collects 2, 1 and ends with the path {1, 2}.
DrawKey KeyOf(const Collider2D* collider, const std::function<int(const GameObject&)>& sortingOrder) {
  DrawKey key;
  const GameObject* owner = collider->gameObject();
  if (sortingOrder) key.sorting = sortingOrder(*owner);
  for (const GameObject* g = owner; g; g = g->parentObject()) {
    const GameObject* parent = g->parentObject();
    // An object that names no scene is looked up among the active scene's roots.
    const Scene& scene = g->scene() ? *g->scene() : Scene::Active();
    key.path.push_back(IndexAmong(parent ? parent->children() : scene.roots(), g));
  }
  std::reverse(key.path.begin(), key.path.end());
  const auto& components = owner->components();
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].get() == collider) key.component = static_cast<int>(i);
  return key;
}

// True when a is drawn above b, so a comes first.
bool Above(const DrawKey& a, const DrawKey& b) {
  // A higher sorting order wins outright. Next the larger path wins, so {1} is above {0, 5}, and
  // {1, 2} is above {1}: a child covers its parent. On the same object the earlier component comes
  // first.
  if (a.sorting != b.sorting) return a.sorting > b.sorting;
  if (a.path != b.path)
    return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
  return a.component < b.component;
}

void SortHits(std::vector<RaycastHit2D>& hits) {
  if (hits.size() < 2) return;
  const PhysicsWorld* world = PhysicsWorld::Get();
  // The keys are worked out once per hit, before sorting, because each one walks the hierarchy and
  // may call the sorting order provider; doing that in the comparison would repeat it many times.
  std::vector<std::pair<RaycastHit2D, DrawKey>> ranked;
  ranked.reserve(hits.size());
  for (const RaycastHit2D& h : hits)
    ranked.emplace_back(h, KeyOf(h.collider, world ? world->sortingOrder : nullptr));
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first.distance != b.first.distance) return a.first.distance < b.first.distance;
    return Above(a.second, b.second);
  });
  for (size_t i = 0; i < hits.size(); ++i) hits[i] = ranked[i].first;
}

// Wraps the colliders as hits at distance 0, so that SortHits has only the drawing order to decide
// by.
std::vector<Collider2D*> SortedColliders(std::vector<Collider2D*> found) {
  std::vector<RaycastHit2D> hits;
  for (Collider2D* c : found) hits.push_back({c, {}, {}, 0, 0});
  SortHits(hits);
  for (size_t i = 0; i < hits.size(); ++i) found[i] = hits[i].collider;
  return found;
}

void AddOnce(std::vector<Collider2D*>& list, Collider2D* c) {
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

// The pointer leads into the vector, so it must not be used after a push_back, which may move the
// elements.
RaycastHit2D* FindHit(std::vector<RaycastHit2D>& hits, const Collider2D* c) {
  for (RaycastHit2D& h : hits)
    if (h.collider == c) return &h;
  return nullptr;
}

// Unsorted colliders containing the point, from an already synced world.
std::vector<Collider2D*> PointHits(PhysicsWorld& world, Vector2 point, int layerMask) {
  std::vector<b2Fixture*> fixtures;
  b2AABB box;
  // A box without extent picks the candidates cheaply; a bounding box may contain the point where
  // the shape does not, so FixtureContains decides.
  box.lowerBound = box.upperBound = ToB2(point);
  world.Query(box, layerMask, fixtures);
  std::vector<Collider2D*> found;
  for (const b2Fixture* f : fixtures)
    if (PhysicsWorld::FixtureContains(f, ToB2(point))) AddOnce(found, PhysicsWorld::ColliderOf(f));
  return found;
}

std::vector<Collider2D*> CircleHits(PhysicsWorld& world, Vector2 center, float radius, int layerMask) {
  // A negative radius counts as 0, which would otherwise turn the box inside out.
  radius = std::max(0.f, radius);
  std::vector<b2Fixture*> fixtures;
  b2AABB box;
  box.lowerBound = ToB2(center - Vector2(radius, radius));
  box.upperBound = ToB2(center + Vector2(radius, radius));
  world.Query(box, layerMask, fixtures);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  std::vector<Collider2D*> found;
  // The box also covers corners the circle does not reach: at radius 1, a small shape near (0.9,
  // 0.9) is inside the box but about 1.27 from the centre.
  for (const b2Fixture* f : fixtures)
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, kIdentity, kIdentity))
      AddOnce(found, PhysicsWorld::ColliderOf(f));
  return found;
}

// Hits for colliders already touched at the origin: distance and fraction are 0, and the normal is
// zero because no surface was crossed.
std::vector<RaycastHit2D> AtStart(const std::vector<Collider2D*>& colliders, Vector2 origin) {
  std::vector<RaycastHit2D> hits;
  for (Collider2D* c : colliders) hits.push_back({c, origin, {}, 0, 0});
  return hits;
}

// Collects the nearest hit of each collider along a ray. It keeps a reference to the caller's
// list, and length must be the length of the ray actually cast, since distances are computed from
// it.
class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(int layerMask, float length, std::vector<RaycastHit2D>& hits)
      : mask_(layerMask), length_(length), hits_(hits) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = PhysicsWorld::ColliderOf(fixture);
    // The Box2D ray cast takes no layer mask, so filtering happens here. Returning -1 makes Box2D
    // ignore the fixture and go on.
    if (!c || !PhysicsWorld::Findable(c) || !LayerInMask(c, mask_)) return -1;  // not there: keep going
    const RaycastHit2D hit{c, FromB2(point), FromB2(normal), fraction * length_, fraction};
    if (RaycastHit2D* known = FindHit(hits_, c)) {
      // Box2D reports fixtures in no particular order, so a later report may be the nearer one.
      if (hit.distance < known->distance) *known = hit;
    } else {
      hits_.push_back(hit);
    }
    return 1;  // every hit along the whole length, not just the nearest
  }

 private:
  int mask_;
  float length_;
  std::vector<RaycastHit2D>& hits_;
};

// A cast's direction and length, or false for a query that stays in place.
bool Sweep(Vector2 direction, float& distance, Vector2& unit) {
  // The first test is on the squared length, so directions shorter than 0.00001 count as none,
  // which also avoids dividing by zero. Otherwise distance is shortened in place and unit is set:
  // direction (3, 4) with infinite distance gives (0.6, 0.8) and 100000.
  if (direction.SqrMagnitude() < 1e-10f || !(distance > 0)) return false;
  distance = std::min(distance, kFarDistance);
  unit = direction / direction.Magnitude();
  return true;
}

}  // namespace

// A miss is returned as a hit without a collider, so this is null for it.
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->SyncAll();
}

// Without a provider, sorting stays 0 for every object and the hierarchy alone decides the drawing
// order.
void Physics2D::SetSortingOrderProvider(std::function<int(const GameObject&)> provider) {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->sortingOrder = std::move(provider);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  if (!CheckInput("OverlapPoint", point)) return {};
  PhysicsWorld* world = Prepared();
  if (!world) return {};
  return SortedColliders(PointHits(*world, point, layerMask));
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  const std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  if (!CheckInput("OverlapCircle", center, {}, radius)) return {};
  PhysicsWorld* world = Prepared();
  if (!world) return {};
  return SortedColliders(CircleHits(*world, center, std::min(radius, kFarDistance), layerMask));
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  const std::vector<Collider2D*> all = OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
  if (!CheckInput("Raycast", origin, direction, distance)) return {};
  PhysicsWorld* world = Prepared();
  if (!world) return {};
  // The origin is tested separately because a Box2D ray does not report a circle or polygon it
  // starts inside. Even a query with no direction or distance returns these hits.
  std::vector<RaycastHit2D> hits = AtStart(PointHits(*world, origin, layerMask), origin);
  Vector2 unit;
  if (Sweep(direction, distance, unit)) {
    std::vector<RaycastHit2D> along;
    RayCollector collector(layerMask, distance, along);
    world->world().RayCast(&collector, ToB2(origin), ToB2(origin + unit * distance));
    // A collider found at the origin keeps its hit at distance 0; what the ray met of it further
    // on is dropped.
    for (const RaycastHit2D& h : along)
      if (!FindHit(hits, h.collider)) hits.push_back(h);
  }
  SortHits(hits);
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  const std::vector<RaycastHit2D> all = RaycastAll(origin, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance, int layerMask) {
  if (!CheckInput("CircleCast", origin, direction, radius, distance)) return {};
  PhysicsWorld* world = Prepared();
  if (!world) return {};
  // An infinite radius becomes 100000 and a negative one 0, so the boxes below stay finite and
  // well formed.
  radius = std::clamp(radius, 0.f, kFarDistance);
  std::vector<RaycastHit2D> hits = AtStart(CircleHits(*world, origin, radius, layerMask), origin);
  Vector2 unit;
  if (Sweep(direction, distance, unit)) {
    const Vector2 end = origin + unit * distance;
    // Covers the whole path of the circle. From (0, 0) to (10, 0) with radius 1 it spans (-1, -1)
    // to (11, 1); the shape cast then rules out what only the box touches.
    b2AABB box;
    box.lowerBound = ToB2(Vector2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius));
    box.upperBound = ToB2(Vector2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius));
    std::vector<b2Fixture*> fixtures;
    world->Query(box, layerMask, fixtures);
    b2CircleShape moving;
    moving.m_radius = radius;
    for (const b2Fixture* f : fixtures) {
      Collider2D* c = PhysicsWorld::ColliderOf(f);
      RaycastHit2D* known = FindHit(hits, c);
      // Nothing can be nearer than a hit at the start, so the collider's other fixtures need no
      // cast.
      if (known && known->distance == 0) continue;
      b2ShapeCastInput input;
      // The fixture stands still as A and the circle moves as B. The circle's own centre is zero,
      // so its start comes from transformB alone.
      input.proxyA.Set(f->GetShape(), 0);
      input.proxyB.Set(&moving, 0);
      input.transformA = kIdentity;
      input.transformB = b2Transform(ToB2(origin), b2Rot(0));
      input.translationB = ToB2(unit * distance);
      b2ShapeCastOutput output;
      if (!b2ShapeCast(&output, &input)) continue;
      // lambda is the part of the translation covered at contact, so 0.3 of a distance of 10 gives
      // 3. That is how far the centre travelled, not how far the contact point is from the origin.
      const RaycastHit2D hit{c, FromB2(output.point), FromB2(output.normal), output.lambda * distance,
                             output.lambda};
      if (!known)
        hits.push_back(hit);
      else if (hit.distance < known->distance)
        *known = hit;
    }
  }
  // The hits at the start were added first but not ordered among themselves, so sorting is needed
  // even when nothing was swept.
  SortHits(hits);
  return hits;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int layerMask) {
  const std::vector<RaycastHit2D> all = CircleCastAll(origin, radius, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace engine
