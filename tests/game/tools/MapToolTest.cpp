/*
 * Checks that calling CreateModelCollider twice replaces the collider instead of adding one: the
 * first is switched off before the call returns, and after one engine step the object holds just
 * the second.
 */
#include "game/tools/MapTool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"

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
  // Dereference first only above this step, since afterwards its collider is no longer on the
  // object.
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(go->GetComponents<engine::PolygonCollider2D>().size(), 1u);
  EXPECT_EQ(go->GetComponent<engine::PolygonCollider2D>(), second);
  engine::Scene::Active().Clear();
}

}  // namespace
