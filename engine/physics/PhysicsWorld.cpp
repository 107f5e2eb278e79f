/*
 * Keeps one static Box2D sensor body per registered collider and hands the fixtures near a box to
 * the queries. SyncOne compares a collider's shape values, matrix and layer with those in its
 * ColliderState and redoes just what differs; Rebuild writes corners into the fixtures in world
 * coordinates, so the bodies stay at the origin. A sync has to come before Query, which reads
 * whatever the bodies hold at that moment. Changes that touch broad-phase proxies set
 * proxiesMoved_, and Flush then steps the world once for the whole batch.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonGeometry.h"

namespace engine::detail {

namespace {

// Set when the world is torn down at exit; colliders that outlive it (those
// of a scene destroyed later) then have nothing left to unregister from.
constinit bool gWorldGone = false;

// The destructor body runs before the world member is destroyed, so Get() already returns nullptr
// while Box2D tears down.
struct WorldHolder {
  PhysicsWorld world;
  ~WorldHolder() { gWorldGone = true; }
};

// Corners closer than Box2D's weld distance would be merged by it, and a
// piece left with fewer than three would stop the library with an assert.
constexpr float kWeldDistance = 0.5f * b2_linearSlop + 1e-4f;
constexpr float kMinPieceArea = 1e-6f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool SameMatrix(const Affine2& m, const Affine2& n) {
  return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

// The larger world scale factor: what a circle's radius follows.
float RadiusScale(const Affine2& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

uint16_t CategoryBits(int layer) {
  // Box2D keeps 16 category bits; the queries check the layer themselves, so
  // higher layers still work and simply carry no Box2D category.
  return layer >= 0 && layer < 16 ? static_cast<uint16_t>(1u << layer) : 0;
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// Layer 5 with mask 0x20 gives 0x20 >> 5 = 1, a match.
bool LayerInMask(int layer, int layerMask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// A convex piece Box2D accepts: welded corners, at most eight, some area.
bool ValidPiece(std::vector<b2Vec2>& corners) {
  // Each corner is compared with all the kept ones, not just the previous one. The caller's
  // corners are replaced only on success.
  std::vector<b2Vec2> welded;
  for (const b2Vec2& c : corners) {
    bool unique = true;
    for (const b2Vec2& w : welded)
      if (b2DistanceSquared(c, w) < kWeldDistance * kWeldDistance) unique = false;
    if (unique) welded.push_back(c);
  }
  if (welded.size() < 3 || welded.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // Twice the signed area; the absolute value below accepts either winding, which a mirroring
  // scale reverses. The negated comparison also turns down NaN.
  float area2 = 0;
  for (size_t i = 0; i < welded.size(); ++i) area2 += b2Cross(welded[i], welded[(i + 1) % welded.size()]);
  if (!(std::fabs(area2) * 0.5f > kMinPieceArea)) return false;
  corners = std::move(welded);
  return true;
}

// Collects candidates from the broad phase, which compares bounding boxes, so an exact shape test
// is still up to the caller. Findable and the layer are asked again here because a body can be
// older than the object's current state.
class Collector : public b2QueryCallback {
 public:
  Collector(int layerMask, std::vector<b2Fixture*>& out) : mask_(layerMask), out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    const Collider2D* collider = PhysicsWorld::ColliderOf(fixture);
    if (collider && PhysicsWorld::Findable(collider) && LayerInMask(collider->gameObject()->layer, mask_))
      out_.push_back(fixture);
    // True tells Box2D to go on with the next fixture; false would end the query at the first one.
    return true;
  }

 private:
  int mask_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace

PhysicsWorld* PhysicsWorld::Get() {
  if (gWorldGone) return nullptr;
  static WorldHolder holder;
  return &holder.world;
}

void PhysicsWorld::Register(Collider2D* collider) {
  // The stored index lets Unregister find the entry without a search.
  collider->state_->registryIndex = colliders_.size();
  colliders_.push_back(collider);
  if (freshFrame_ != Time::frameCount) {
    fresh_.clear();
    freshFrame_ = Time::frameCount;
  }
  fresh_.push_back(collider);
}

void PhysicsWorld::Unregister(Collider2D* collider) {
  ColliderState& state = *collider->state_;
  const size_t index = state.registryIndex;
  // The last collider moves into the gap, so order in colliders_ is not kept: removing A from A,
  // B, C leaves C, B, with C's index now 0. If the collider is itself the last, it is written over
  // itself and popped.
  if (index < colliders_.size() && colliders_[index] == collider) {
    colliders_[index] = colliders_.back();
    colliders_[index]->state_->registryIndex = index;
    colliders_.pop_back();
  }
  // Otherwise SyncIfStale could reach a dead collider later in the same frame.
  fresh_.erase(std::remove(fresh_.begin(), fresh_.end(), collider), fresh_.end());
  if (state.body) world_.DestroyBody(state.body);
  state.body = nullptr;
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool PhysicsWorld::Findable(const Collider2D* collider) {
  const GameObject* owner = collider->gameObject();
  return owner && owner->scene() && !owner->IsDestroyed() && collider->isActiveAndEnabled();
}

bool PhysicsWorld::FixtureContains(const b2Fixture* fixture, b2Vec2 point) {
  const b2Shape* shape = fixture->GetShape();
  if (shape->GetType() == b2Shape::e_edge) {
    const auto* edge = static_cast<const b2EdgeShape*>(shape);
    // An edge without thickness has no area, so not even a point exactly on it counts. Box2D's own
    // TestPoint is false for every edge, hence the separate distance test.
    if (edge->m_radius <= 0) return false;
    return DistanceToSegment({point.x, point.y}, {edge->m_vertex1.x, edge->m_vertex1.y},
                             {edge->m_vertex2.x, edge->m_vertex2.y}) <= edge->m_radius;
  }
  // Fixture shapes already hold world coordinates, so the identity transform is the right one.
  return shape->TestPoint(b2Transform(b2Vec2_zero, b2Rot(0)), point);
}

void PhysicsWorld::SyncAll() {
  for (Collider2D* collider : colliders_) SyncOne(collider);
  Flush();
  syncedFrame_ = Time::frameCount;
  syncedChanges_ = gPoseChanges;
}

void PhysicsWorld::SyncIfStale() {
  if (syncedFrame_ != Time::frameCount || syncedChanges_ != gPoseChanges) {
    SyncAll();
    return;
  }
  // fresh_ is emptied only by the next Register, so in a later frame it may still list old
  // colliders; those were covered by SyncAll.
  if (freshFrame_ != Time::frameCount) return;
  for (Collider2D* collider : fresh_) SyncOne(collider);
  Flush();
}

bool PhysicsWorld::Sync(Collider2D* collider) {
  // The synced frame and change count stay as they are, so a stale world still gets its full walk
  // at the next query.
  const bool findable = SyncOne(collider);
  Flush();
  return findable;
}

void PhysicsWorld::Flush() {
  if (!proxiesMoved_) return;
  proxiesMoved_ = false;
  world_.Step(0, 1, 1);
}

bool PhysicsWorld::SyncOne(Collider2D* collider) {
  ColliderState& state = *collider->state_;
  if (!Findable(collider)) {
    // Only disabled: the fixtures remain, so a collider that comes back unchanged needs no
    // rebuild.
    if (state.body && state.body->IsEnabled()) state.body->SetEnabled(false);
    return false;
  }
  state.scratch.clear();
  // The offset goes into the key here, so AppendShapeKey overrides need to add only their own
  // values.
  state.scratch.push_back(collider->offset.x);
  state.scratch.push_back(collider->offset.y);
  collider->AppendShapeKey(state.scratch);
  const bool reshaped = !state.built || state.scratch != state.key;
  if (reshaped) {
    // Swapping keeps both buffers' storage for the next comparison.
    state.key.swap(state.scratch);
    state.local.clear();
    collider->BuildLocalShapes(state.local);
  }
  const Affine2 matrix = collider->transform()->LocalToWorld();
  // A move alone reuses the local pieces and just transforms them again. The first pass always
  // gets here, so state.body is set for the lines below.
  if (reshaped || !SameMatrix(matrix, state.matrix)) {
    state.matrix = matrix;
    Rebuild(collider, state);
    state.built = true;
  }
  if (collider->gameObject()->layer != state.layer) SetLayer(collider, state);
  // Fixtures made on a disabled body have no broad-phase proxies; enabling creates them, which
  // counts as a move.
  if (!state.body->IsEnabled()) {
    state.body->SetEnabled(true);
    proxiesMoved_ = true;
  }
  return true;
}

void PhysicsWorld::Rebuild(Collider2D* collider, ColliderState& state) {
  if (!state.body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
    state.body = world_.CreateBody(&def);
  }
  while (b2Fixture* fixture = state.body->GetFixtureList()) state.body->DestroyFixture(fixture);
  proxiesMoved_ = true;

  const Affine2& m = state.matrix;
  b2FixtureDef def;
  def.isSensor = true;
  def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
  def.filter.categoryBits = CategoryBits(collider->gameObject()->layer);
  def.filter.maskBits = 0xFFFF;
  // Only radii use this single factor; points go through the full matrix. With scale factors 2 and
  // 3, a radius of 0.5 becomes 1.5.
  const float radiusScale = RadiusScale(m);

  for (const ColliderShape& piece : state.local) {
    switch (piece.kind) {
      case ColliderShape::Kind::Circle: {
        if (piece.points.empty()) break;
        const Vector2 centre = m.Apply(piece.points[0]);
        const float radius = piece.radius * radiusScale;
        // Written as a negation so that a NaN radius is skipped too. A skipped piece leaves the
        // body without that fixture.
        if (!Finite(centre) || !(radius > 0) || !std::isfinite(radius)) break;
        b2CircleShape circle;
        circle.m_p = ToB2(centre);
        circle.m_radius = radius;
        // CreateFixture clones the shape, so a local one will do and def can serve the next piece.
        def.shape = &circle;
        state.body->CreateFixture(&def);
        break;
      }
      case ColliderShape::Kind::Convex: {
        std::vector<b2Vec2> corners;
        for (Vector2 p : piece.points) {
          const Vector2 w = m.Apply(p);
          // Leaves only the corner loop; the size comparison below then drops the whole piece.
          if (!Finite(w)) break;
          corners.push_back(ToB2(w));
        }
        if (corners.size() != piece.points.size() || !ValidPiece(corners)) break;
        b2PolygonShape polygon;
        polygon.Set(corners.data(), static_cast<int32>(corners.size()));
        polygon.m_radius = 0;  // exact overlaps: no collision skin
        def.shape = &polygon;
        state.body->CreateFixture(&def);
        break;
      }
      case ColliderShape::Kind::Chain: {
        const float radius = std::max(0.f, piece.radius * radiusScale);
        // Each segment becomes its own fixture, so one collider can turn up several times in a
        // query. Four points give three edges; no closing edge is added.
        for (size_t i = 0; i + 1 < piece.points.size(); ++i) {
          const Vector2 a = m.Apply(piece.points[i]), b = m.Apply(piece.points[i + 1]);
          if (!Finite(a) || !Finite(b) || Vector2::Distance(a, b) < 1e-6f || !std::isfinite(radius)) continue;
          b2EdgeShape edge;
          edge.SetTwoSided(ToB2(a), ToB2(b));
          edge.m_radius = radius;
          def.shape = &edge;
          state.body->CreateFixture(&def);
        }
        break;
      }
    }
  }
}

void PhysicsWorld::SetLayer(Collider2D* collider, ColliderState& state) {
  const int layer = collider->gameObject()->layer;
  state.layer = layer;
  if ((layer < 0 || layer > 31) && !state.reportedBadLayer) {
    state.reportedBadLayer = true;
    Log::Error("Physics2D: " + collider->gameObject()->Path() + " has layer " + std::to_string(layer) +
               ", outside 0..31; its colliders are never found");
  }
  for (b2Fixture* f = state.body->GetFixtureList(); f; f = f->GetNext()) {
    b2Filter filter = f->GetFilterData();
    // A layer outside 0..15 gets no bits here, and LayerInMask does the real filtering.
    filter.categoryBits = CategoryBits(layer);
    f->SetFilterData(filter);
  }
  // SetFilterData touches the proxies again, which puts them back in Box2D's move buffer.
  proxiesMoved_ = true;
}

// Appends to out without clearing it.
void PhysicsWorld::Query(const b2AABB& box, int layerMask, std::vector<b2Fixture*>& out) {
  Collector collector(layerMask, out);
  world_.QueryAABB(&collector, box);
}

}  // namespace engine::detail
