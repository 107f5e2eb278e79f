#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/res/Resources.h"
#include "game/kinds/draw/MapTool.h"

namespace {

TEST(MapTool, RebuildingTheColliderLeavesExactlyOne) {
  engine::Engine::Get().Reset();
  engine::GameObject* go = engine::GameObject::Create("Path");
  auto* tool = go->AddComponent<MapTool>();
  tool->CreateModelCollider();
  engine::PolygonCollider2D* first = tool->modelColliderGet();
  tool->CreateModelCollider();
  engine::PolygonCollider2D* second = tool->modelColliderGet();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->enabled());  // off at once, so no query finds it any more
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(go->GetComponents<engine::PolygonCollider2D>().size(), 1u);
  EXPECT_EQ(go->GetComponent<engine::PolygonCollider2D>(), second);
  engine::Scene::Active().Clear();
}

// A draw level in the file's units: the root in canvas units, "World" scaled
// to world units, the hint line on Hint's first child, the path object with
// only its width. The path must come from the line.
std::string DrawLevel(const std::string& mapTool) {
  return R"({"version": 1, "name": "Level", "rect": {},
  "components": [{"type": "DrawLevelController", "Hint": "#World/Hint"}],
  "children": [{"name": "World", "transform": {"scale": [128, 128]}, "children": [
    {"name": "Path", "transform": {"position": [0, -0.5]}, "components": [)" +
         mapTool + R"(]},
    {"name": "Hint", "children": [{"name": "Line", "components": [
      {"type": "LineRenderer", "useWorldSpace": false, "positions": [[-2, 0], [0, 0], [0, 2]]}]}]}]}]})";
}

struct PathCase {
  const char* what;
  std::string mapTool;
  size_t pieces;
};

TEST(MapTool, PathIsBuiltFromTheHintLineWhenTheLevelIsMade) {
  const PathCase cases[] = {
      // 4 units of line at a spacing of half the width (0.25): 16 steps, both ends.
      {"circles", R"({"type": "MapTool", "pathWidth": 0.5})", 17},
      {"a box per segment", R"({"type": "MapTool", "colliderType": 1, "pathWidth": 0.5})", 2},
  };
  for (const PathCase& c : cases) {
    engine::Engine::Get().Reset();
    // Levels sit on the canvas, whose units are 1/128 of a world unit.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->transform()->SetLocalScale({1 / 128.f, 1 / 128.f, 1});
    engine::GameObject* level =
        engine::Resources::BuildFromText(DrawLevel(c.mapTool), "level.json", canvas->transform());
    ASSERT_NE(level, nullptr) << c.what;
    engine::Engine::Get().Step(1 / 60.f);
    const int pathMask = engine::LayerMask::Of({engine::Layer::PassBox});
    const auto colliders = level->GetComponentsInChildren<engine::Collider2D>(true);
    EXPECT_EQ(colliders.size(), c.pieces) << c.what;
    for (const engine::Collider2D* piece : colliders)
      EXPECT_EQ(piece->gameObject()->layer, engine::Layer::PassBox);
    // On the line (world units, the path object 0.5 below the line's object) and off it.
    for (const engine::Vector2 on : {engine::Vector2{-1.9f, 0}, {-0.8f, 0.2f}, {0, 1.2f}, {0.15f, 1.9f}})
      EXPECT_NE(engine::Physics2D::OverlapPoint(on, pathMask), nullptr)
          << c.what << " at " << on.x << ", " << on.y;
    for (const engine::Vector2 off : {engine::Vector2{-1, 0.5f}, {0.6f, 1}, {1, 0}})
      EXPECT_EQ(engine::Physics2D::OverlapPoint(off, pathMask), nullptr)
          << c.what << " at " << off.x << ", " << off.y;
    engine::Scene::Active().Clear();
  }
}

TEST(MapTool, WithoutALineThereIsNoPathAndOneErrorLine) {
  engine::Engine::Get().Reset();
  engine::Log::StartCapture();
  engine::GameObject* go = engine::Resources::BuildFromText(
      R"({"version": 1, "name": "Path", "components": [{"type": "MapTool"}]})", "path.json", nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(engine::Log::CapturedErrors("no line of two or more points"), 1);
  EXPECT_EQ(go->transform()->childCount(), 0);
  engine::Log::StopCapture();
  engine::Scene::Active().Clear();
}

}  // namespace
