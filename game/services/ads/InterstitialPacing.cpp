/*
 * Checks two optional limits in turn; either one alone is enough to refuse.
 */
#include "game/services/ads/InterstitialPacing.h"

bool InterstitialPacing::Allows(int level, double now) const {
  // With firstLevel 5, levels 1 to 4 are refused and 5 passes.
  if (firstLevel && level > 0 && level < *firstLevel) return false;
  // With minSeconds 60 and the last ad at 100, 159 is refused and 160 passes.
  if (minSeconds && lastFullScreenAt && now - *lastFullScreenAt < *minSeconds) return false;
  return true;
}
