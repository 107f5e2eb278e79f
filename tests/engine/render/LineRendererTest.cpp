#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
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

// Records the polylines drawn; the target it pretends to draw into keeps its
// pixels when keptKey is not 0.
class PolylineRecorder : public Graphics {
 public:
  struct Call {
    size_t points;
    bool startCap;
  };
  uint64_t keptKey = 0;
  std::vector<Call> calls;

  void DrawPolyline(const std::vector<Vector2>& points, float, Color, bool startCap) override {
    calls.push_back({points.size(), startCap});
  }
  uint64_t KeptTargetKey() const override { return keptKey; }
  void DrawSprite(const SpriteDraw&) override {}
  void DrawTriangles(const std::vector<Vertex>&, const Texture*) override {}
  void DrawText(const std::string&, const TextStyle&, const Quad&) override {}
  void DrawMasked(const SpriteDraw&, const Texture&, const Quad&, MaskMode) override {}
  Vector2 MeasureText(const std::string&, const TextStyle&, float) override { return {}; }
  Vector2 WorldToTargetPixel(Vector2 world) const override { return world; }
  Quad ViewQuad() const override { return {}; }
  Pixels ReadScreen() override { return {}; }
  Pixels ReadTexture(const Texture&) override { return {}; }
  bool SaveScreenshot(const std::string&) override { return false; }
  bool MaskOnGpu() const override { return false; }
  void ForceCpuMask(bool) override {}
  std::string RendererName() const override { return "recorder"; }
};

// Into a target that keeps its pixels, a growing stroke draws only its new
// segments, from its last drawn point on; any other change, another look,
// another target or a target that starts empty each frame draws it whole.
TEST(LineRenderer, AGrowingStrokeDrawsOnlyItsNewSegmentsIntoAKeptTarget) {
  Scene::Active().Clear();
  auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  PolylineRecorder g;
  const auto drawn = [&] {
    g.calls.clear();
    line->Draw(g);
    return g.calls;
  };
  const auto is = [](const std::vector<PolylineRecorder::Call>& calls, size_t points, bool cap) {
    return calls.size() == 1 && calls[0].points == points && calls[0].startCap == cap;
  };
  g.keptKey = 7;
  EXPECT_TRUE(is(drawn(), 3, true));
  line->AddPoint({3, 1, 0});
  line->AddPoint({4, 1, 0});
  EXPECT_TRUE(is(drawn(), 3, false));  // the last drawn point and the two new ones
  EXPECT_TRUE(drawn().empty());        // nothing new
  line->SetPosition(0, {0, 1, 0});
  EXPECT_TRUE(is(drawn(), 5, true));
  line->width *= 2;
  EXPECT_TRUE(is(drawn(), 5, true));
  g.keptKey = 8;  // another kept target, or this one cleared
  EXPECT_TRUE(is(drawn(), 5, true));
  g.keptKey = 0;  // the screen
  EXPECT_TRUE(is(drawn(), 5, true));
  EXPECT_TRUE(is(drawn(), 5, true));
  line->Clear();
  EXPECT_TRUE(drawn().empty());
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

// Distance from p to the polyline through points.
float DistanceToPolyline(Vector2 p, const std::vector<Vector2>& points) {
  float best = Vector2::Distance(p, points.front());
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i], d = points[i + 1] - a;
    const float len2 = d.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(((p - a).x * d.x + (p - a).y * d.y) / len2, 0.f, 1.f) : 0.f;
    best = std::min(best, Vector2::Distance(p, a + d * t));
  }
  return best;
}

bool Covered(Vector2 p, const std::vector<Vector2>& tris) {
  const auto side = [](Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const float d1 = side(tris[i], tris[i + 1], p), d2 = side(tris[i + 1], tris[i + 2], p),
                d3 = side(tris[i + 2], tris[i], p);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

// Joins are fans over the outer side of a turn only, yet the mesh still
// covers everything within half the width of the line, hairpins and steps
// shorter than the width included, and nothing much beyond it.
TEST(LineMesh, TurnsAreFilledAndStraightRunsAddNoJoins) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
  };
  const Case cases[] = {
      {"right angle", {{0, 0}, {10, 0}, {10, 10}}},
      {"hairpin", {{0, 0}, {10, 0}, {0, 0.5f}}},
      {"short zigzag", {{0, 0}, {0.6f, 0.8f}, {1.2f, 0}, {1.8f, 0.8f}, {2.4f, 0}, {2.2f, -1}}},
      {"repeated points", {{0, 0}, {3, 0}, {3, 0}, {3, 3}}},
  };
  const float width = 2, r = 1;
  for (const Case& c : cases) {
    const std::vector<Vector2> tris = LineTriangles(c.points, width, 64);
    for (float x = -2; x <= 12; x += 0.13f) {
      for (float y = -2; y <= 12; y += 0.13f) {
        const float d = DistanceToPolyline({x, y}, c.points);
        if (d < r * 0.98f) {
          EXPECT_TRUE(Covered({x, y}, tris)) << c.name << " at " << x << ", " << y;
        } else if (d > r * 1.02f) {
          EXPECT_FALSE(Covered({x, y}, tris)) << c.name << " at " << x << ", " << y;
        }
      }
    }
  }
  // Ten points in a straight run: nine rectangles and the two end caps.
  std::vector<Vector2> straight;
  for (int i = 0; i < 10; ++i) straight.push_back({static_cast<float>(i), 0});
  EXPECT_EQ(LineTriangles(straight, width, 16).size(), (9u * 2 + 2 * 16) * 3);
  // A stroke continued from a point already drawn leaves that cap out.
  EXPECT_EQ(LineTriangles(straight, width, 16, false).size(), (9u * 2 + 16) * 3);
  EXPECT_TRUE(LineTriangles({{4, 4}}, width, 16, false).empty());
}

}  // namespace
}  // namespace engine
