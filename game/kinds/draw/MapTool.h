#pragma once
// MapTool: the path object of a draw level. When the level is made it turns
// the level's hint line into the colliders the pen tests against: children
// "Piece<i>" on the "PassBox" layer, circles of pathWidth along the line
// (colliderType Circle) or one box per segment (Polygon). So the path is
// stored once, as the hint line, and a designer who moves the line moves the
// path. CreateModelCollider is the authoring operation of the same name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/res/EnumNames.h"

namespace engine {
class Collider2D;
class LineRenderer;
class PolygonCollider2D;
}  // namespace engine
class DrawLevelController;

enum class ColliderType : int { Circle = 0, Polygon = 1 };

// Stored by name: "colliderType": "Polygon".
template <>
struct engine::EnumNames<ColliderType> {
  static constexpr const char* kType = "ColliderType";
  static constexpr EnumName kNames[] = {{0, "Circle"}, {1, "Polygon"}};
};

class MapTool : public engine::Component {
 public:
  std::string levelName;                             // the level being authored, e.g. "Level4"
  ColliderType colliderType = ColliderType::Circle;  // what the path is built of
  engine::Handle<engine::Transform> levelParent;     // where the authored level sits
  engine::Handle<engine::GameObject> animObject;     // the level's animated object
  engine::Handle<DrawLevelController> drawLevel;     // the level being authored
  engine::Handle<engine::GameObject> hintObject;     // its hint drawing
  engine::Handle<engine::Collider2D> hintCollider;   // collider drawn along the hint, if any
  engine::Handle<engine::LineRenderer> line;         // the line the path follows (default: the hint line)
  float multiBy = 100;                               // scale from line units to authoring units
  float pathWidth = 0.8f;                            // width of the built path, world units
  // More routes the path also covers, each a line of points in the path
  // line's own units (the hint line's), for riddles with several answers.
  std::vector<std::vector<engine::Vector2>> routes;

  // Replaces the polygon collider this tool built last (switched off at once,
  // freed at the end of the frame) with a new one on its own object.
  void CreateModelCollider();
  engine::PolygonCollider2D* modelColliderGet() const;
  // Builds the path pieces from the line; false (with an error line) when
  // there is no line of two or more points or no width.
  bool BuildPath();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::LineRenderer* PathLine() const;
  engine::Handle<engine::PolygonCollider2D> modelCollider;
};
