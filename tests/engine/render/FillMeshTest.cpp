#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FillMesh.h"

namespace engine {
namespace {

float Area(const std::vector<Vector2>& tris) {
  float area = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// A linear fill covers `amount` of the picture; a radial one sweeps an angle
// of amount * 360 degrees, which covers `amount` of the square at every
// eighth. Nothing ever leaves the picture's square.
TEST(FillMesh, ShownAreaEqualsTheAmount) {
  const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360};
  const FillOrigin origins[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left};
  const float amounts[] = {0.01f, 0.125f, 0.25f, 0.3f, 0.5f, 0.62f, 0.75f, 0.99f};
  for (FillMethod m : methods)
    for (FillOrigin o : origins)
      for (bool clockwise : {true, false})
        for (float amount : amounts) {
          SCOPED_TRACE(testing::Message() << "method " << int(m) << " origin " << int(o) << " cw "
                                          << clockwise << " amount " << amount);
          const auto tris = FillTriangles(m, o, amount, clockwise);
          const bool eighth = std::fabs(amount * 8 - std::round(amount * 8)) < 1e-4f;
          if (m != FillMethod::Radial360 || eighth) {
            EXPECT_NEAR(Area(tris), amount, 1e-4f);
          }
          for (const Vector2& p : tris) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
          }
        }
}

TEST(FillMesh, RadialSweepEndsAtItsAngle) {
  // From the right, counter-clockwise, 0.3 of a turn ends at 108 degrees.
  const auto tris = FillTriangles(FillMethod::Radial360, FillOrigin::Right, 0.3f, false);
  ASSERT_FALSE(tris.empty());
  const Vector2 end = tris.back() - Vector2{0.5f, 0.5f};
  EXPECT_NEAR(std::atan2(end.y, end.x) * 180 / 3.14159265f, 108, 1e-3f);
  // Clockwise mirrors it below the axis.
  const Vector2 mirrored = FillTriangles(FillMethod::Radial360, FillOrigin::Right, 0.3f, true).back();
  EXPECT_NEAR(mirrored.x, tris.back().x, 1e-5f);
  EXPECT_NEAR(mirrored.y, 1 - tris.back().y, 1e-5f);
}

TEST(FillMesh, EmptyAndFullAmounts) {
  struct Case {
    FillMethod method;
    float amount;
    float area;
  };
  const Case cases[] = {
      {FillMethod::None, 0.f, 1.f},  // no fill method ignores the amount
      {FillMethod::Radial360, 0.f, 0.f},  {FillMethod::Radial360, -3.f, 0.f},
      {FillMethod::Horizontal, 1.f, 1.f}, {FillMethod::Vertical, 7.f, 1.f},  // clamped, not stretched
      {FillMethod::Radial360, NAN, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " amount " << c.amount);
    EXPECT_NEAR(Area(FillTriangles(c.method, FillOrigin::Bottom, c.amount, true)), c.area, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
