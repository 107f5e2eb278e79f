#pragma once
// How often the game may put an interstitial in front of the player: not
// before a first level, and not sooner than a number of seconds after the
// last full-screen ad (an interstitial or a rewarded video) began. An unset
// limit does not apply. Plain logic, owned by AdController.
#include <optional>

struct InterstitialPacing {
  std::optional<int> firstLevel;
  std::optional<double> minSeconds;
  std::optional<double> lastFullScreenAt;  // seconds on the game clock

  // `level` 0 or less: the caller has no level, and only the time limit applies.
  bool Allows(int level, double now) const;
  void FullScreenShown(double now) { lastFullScreenAt = now; }
};
