#pragma once
// MapTool: an authoring helper on a draw level's path object. It turns the
// hint line of the level into the colliders the pen tests against, so a
// designer draws the solution once and gets the path from it. The game only
// ever calls CreateModelCollider; the other fields are authoring settings
// (read by `touchriddles --build-path`).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class LineRenderer;
class PolygonCollider2D;
}  // namespace engine
class DrawLevelController;

enum class ColliderType : int { Circle = 0, Polygon = 1 };

class MapTool : public engine::Component {
 public:
  std::string levelName;                                     // the level being authored, e.g. "Level4"
  ColliderType colliderType = ColliderType::Circle;          // what the path is built of
  engine::Handle<engine::Transform> levelParent;             // where the authored level sits
  engine::Handle<engine::GameObject> animObject;             // the level's animated object
  engine::Handle<DrawLevelController> drawLevel;             // the level being authored
  engine::Handle<engine::GameObject> hintObject;             // its hint drawing
  engine::Handle<engine::Collider2D> hintCollider;           // collider drawn along the hint, if any
  engine::Handle<engine::LineRenderer> line;                 // the line the path follows
  float multiBy = 100;                                       // scale from line units to authoring units
  float pathWidth = 0.6f;                                    // width of the built path, world units

  // Replaces the polygon collider this tool built last (switched off at once,
  // freed at the end of the frame) with a new one on its own object.
  void CreateModelCollider();
  engine::PolygonCollider2D* modelColliderGet() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Handle<engine::PolygonCollider2D> modelCollider;
};
