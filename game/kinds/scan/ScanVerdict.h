#pragma once
// ScanVerdict: a find of the scanner lens, for the scan level's win check
// and its bar. The lens reports on every frame it has dwelt long enough on
// a target, so one object may be reported on many frames.
#include <cstdint>

struct ScanVerdict {
  static constexpr const char* kName = "scan";

  int32_t found = 0;     // finds reported since the level started, this one included
  int32_t objectId = 0;  // instance id of the object under the lens (the win check only)
};
