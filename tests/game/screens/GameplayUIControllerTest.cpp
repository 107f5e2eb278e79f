#include <gtest/gtest.h>

#include "game/screens/GameplayUIController.h"

namespace {

// The bar's percentage rounds to the nearest whole number, halves to the
// even neighbour.
TEST(GameplayBarText, RoundsHalvesToEven) {
  struct Case {
    float fill;
    const char* text;
  };
  const Case cases[] = {
      {0.f, "0%"},   {0.125f, "12%"}, {0.135f, "14%"},  {0.25f, "25%"},
      {0.5f, "50%"}, {0.666f, "67%"}, {0.995f, "100%"}, {1.f, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameplayUIController::FillText(c.fill), c.text) << c.fill;
}

}  // namespace
