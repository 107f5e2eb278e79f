#pragma once
// The tool a level is solved with. The value doubles as an index: the
// gameplay screen shows background number levelType, and the tutorial hand
// picks its animation by it.
#include <cstdint>

enum class LevelType : int32_t {
  Erase = 0,
  Draw = 1,
  Scan = 2,
  Move = 3,
};

// "Erase", "Draw", "Scan", "Move" (or "Unknown" for a value out of range), for logs.
inline const char* LevelTypeName(LevelType type) {
  switch (type) {
    case LevelType::Erase:
      return "Erase";
    case LevelType::Draw:
      return "Draw";
    case LevelType::Scan:
      return "Scan";
    case LevelType::Move:
      return "Move";
  }
  return "Unknown";
}
