#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LineMesh.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {

TEST(LineRenderer, BadIndicesLogAnErrorAndChangeNothing) {
  Scene::Active().Clear();
  auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
  line->AddPoint({1, 2, 0});
  Log::StartCapture();
  line->SetPosition(1, {9, 9, 0});
  line->SetPosition(-1, {9, 9, 0});
  const Vector3 missing = line->GetPosition(5);
  line->SetPositionCount(-2);
  EXPECT_EQ(Log::CapturedErrors("out of range"), 3);
  EXPECT_EQ(Log::CapturedErrors("negative"), 1);
  Log::StopCapture();
  EXPECT_EQ(missing, Vector3(0, 0, 0));
  EXPECT_EQ(line->positionCount(), 0);

  line->AddPoint({1, 2, 0});
  line->SetPositionCount(3);  // grows with copies of the last point
  EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 0));
  line->SetPosition(2, {4, 5, 0});
  EXPECT_EQ(line->GetPosition(2), Vector3(4, 5, 0));
  Scene::Active().Clear();
}

TEST(LineMesh, DotsCapsAndDegenerateInput) {
  EXPECT_TRUE(LineTriangles({}, 2, 16).empty());
  EXPECT_TRUE(LineTriangles({{0, 0}, {1, 0}}, 0, 16).empty());
  // One point is a dot: a disc of the line's width.
  const auto dot = LineTriangles({{5, 5}}, 2, 16);
  EXPECT_EQ(dot.size(), 16u * 3);
  for (const Vector2& p : dot) EXPECT_LE(Vector2::Distance(p, {5, 5}), 1 + 1e-5f);
  // Repeated points add no segment, only their caps.
  EXPECT_EQ(LineTriangles({{0, 0}, {0, 0}}, 2, 8).size(), 2u * 8 * 3);
  EXPECT_EQ(LineTriangles({{0, 0}, {3, 0}}, 2, 8).size(), 6u + 2 * 8 * 3);
}

}  // namespace
}  // namespace engine
