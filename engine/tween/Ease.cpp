/*
 * Maps progress t to eased progress by a closed formula chosen by the Ease value. Evaluate settles
 * both ends first, then the switch computes the curve, with the power and bounce families going
 * through the local helpers. Nothing is stored between calls, so the result depends on the
 * arguments alone. Back and elastic curves leave [0, 1] on the way, so a caller can't treat every
 * result as a fraction.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// The classic overshoot of the back curves: about 10% past the end.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point. They meet at height 1,
// since n equals d squared: at t = 1/d the first gives 1 and the second gives 0.25 + 0.75. For t =
// 0.5 the second applies: t becomes about -0.0455 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPow(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPow(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }
// Each half is the power curve squeezed into half the time and height, meeting at 0.5. With power
// 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, int power) {
  const float p = static_cast<float>(power);
  return t < 0.5f ? std::pow(2.f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Endpoints are exact for every curve, and anything outside [0, 1] (NaN
  // included) is held at the nearer end.
  if (!(t > 0)) return 0;
  // Below this line t lies strictly between 0 and 1, which keeps the square roots of the circ
  // curves real. The formulas alone would miss some ends: InExpo at 0 would give 2^-10, not 0.
  if (t >= 1) return 1;

  switch (ease) {
    case Ease::Linear:
      return t;

    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;

    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);

    case Ease::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;

    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;

    // Dips to about -0.1 near t = 0.42 before rising.
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;

    case Ease::InElastic: {
      // The sine repeats every 3 units of 10 * t, and the shift of 0.75 past the end is a quarter
      // of that, so the wave is at full swing as t reaches 1.
      constexpr float c = 2 * kPi / 3;
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      // With a period of 4.5, the shift puts the sine at -1 when t = 0.5, so both halves give 0.5
      // there.
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }

    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // The first half runs the bounce backwards: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value with no case above, as every case returns.
  Log::Error("Ease: unknown curve " + std::to_string(static_cast<int>(ease)) + ", using Linear");
  return t;
}

}  // namespace engine
