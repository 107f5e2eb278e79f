/*
 * Checks the easing curves as pure functions from time to progress. Some tests sweep every curve
 * for shared rules: exact ends, finite values, mirror symmetry. Others pin single values, so that
 * a curve which keeps the rules but has the wrong shape is still caught.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Relies on the enum running without gaps from Linear to InOutBounce; a curve placed outside that
// range would not be swept.
std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e)
    all.push_back(static_cast<Ease>(e));
  return all;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndHoldsOutsideTheRange) {
  for (Ease e : AllEases()) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
    // NaN compares false with everything, so a plain test for t below 0 or above 1 would let it
    // through; the rule is that it counts as the start.
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.f);
    for (float t = 0.01f; t < 1; t += 0.01f) EXPECT_TRUE(std::isfinite(Evaluate(e, t))) << t;
  }
}

// Worked by hand from the formulas: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and InCirc at 0.6 is 1
// - sqrt(1 - 0.36) = 0.2.
TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST(Ease, BackCurvesOvershootTheEnds) {
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
}

// Each In curve is its Out curve turned round, and each InOut curve is point
// symmetric about (0.5, 0.5): a sign or offset slip in any formula breaks one.
TEST(Ease, InMirrorsOutAndInOutIsSymmetric) {
  // Each row must be in the order In, Out, InOut, as the checks below pick curves by index.
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(static_cast<int>(f[0]));
    EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-5f);
    for (float t = 0.05f; t < 1; t += 0.05f) {
      EXPECT_NEAR(Evaluate(f[0], t), 1 - Evaluate(f[1], 1 - t), 1e-5f) << t;
      EXPECT_NEAR(Evaluate(f[2], t), 1 - Evaluate(f[2], 1 - t), 1e-5f) << t;
    }
  }
}

}  // namespace
}  // namespace engine
