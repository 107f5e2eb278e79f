#pragma once
// PhysicsWorld: the one Box2D world behind Physics2D, internal to the
// physics module. Every collider registers itself while it exists; before a
// query the world brings each collider's static sensor body up to date with
// its transform, shape, layer and enabled state (a body is rebuilt only when
// one of those changed). That walk runs once a frame and again after any
// change made through the engine's calls (see SceneChanges.h), not on every
// query; colliders made in the current frame are checked on every query, as
// code sets their shape right after adding them. Bodies never move by
// simulation: there is none.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Collider2D;
class GameObject;

namespace detail {

struct ColliderState {
  b2Body* body = nullptr;
  std::vector<float> key;      // shape values the fixtures were built from
  std::vector<float> scratch;  // reused buffer for the current values
  std::vector<ColliderShape> local;
  Affine2 matrix;
  bool built = false;
  int layer = -1;
  bool reportedBadLayer = false;
  size_t registryIndex = 0;
};

class PhysicsWorld {
 public:
  // nullptr once the world has been torn down at exit.
  static PhysicsWorld* Get();

  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);

  // Brings every collider's body up to date.
  void SyncAll();
  // What a query needs first: SyncAll when a frame began or something moved
  // since the last one; otherwise only the colliders made this frame.
  void SyncIfStale();
  // Brings one collider up to date; false when it cannot be found now.
  bool Sync(Collider2D* collider);

  // Fixtures whose bounding boxes touch box, with their colliders, each
  // fixture once; only colliders on layerMask that can be found now.
  void Query(const b2AABB& box, int layerMask, std::vector<b2Fixture*>& out);
  b2World& world() { return world_; }

  static Collider2D* ColliderOf(const b2Fixture* fixture);
  // Whether a fixture's area holds the point (an edge only within its radius).
  static bool FixtureContains(const b2Fixture* fixture, b2Vec2 point);
  // True when the collider may be found: alive, in the scene, active and enabled.
  static bool Findable(const Collider2D* collider);

  std::function<int(const GameObject&)> sortingOrder;

 private:
  bool SyncOne(Collider2D* collider);
  void Rebuild(Collider2D* collider, ColliderState& state);
  void SetLayer(Collider2D* collider, ColliderState& state);
  // Box2D remembers every proxy that moved until the world steps; a world
  // that is never stepped would pile them up. A zero-length step clears them
  // (static sensors make no contacts, so it does nothing else).
  void Flush();

  b2World world_{b2Vec2(0, 0)};
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> fresh_;  // registered during freshFrame_
  int64_t freshFrame_ = -1;
  int64_t syncedFrame_ = -1;
  uint64_t syncedChanges_ = 0;
  bool proxiesMoved_ = false;
};

}  // namespace detail
}  // namespace engine
