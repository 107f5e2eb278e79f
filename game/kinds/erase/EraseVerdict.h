#pragma once
// EraseVerdict: what the eraser counted of one stroke, for the erase level's
// win check (at the lift) and its bar (at each pass point crossed).
#include <cstdint>

struct EraseVerdict {
  static constexpr const char* kName = "erase";

  // Pass points the stroke crossed, each once; 0 for a stroke that left the
  // erase area, which cannot win.
  int32_t passed = 0;
};
