#pragma once
// The tool a level is solved with. The value doubles as an index: the
// gameplay screen shows background number levelType, and the tutorial hand
// picks its animation by it.
#include <cstdint>

#include "engine/res/EnumNames.h"

enum class LevelType : int32_t {
  Erase = 0,
  Draw = 1,
  Scan = 2,
  Move = 3,
};

// Stored by name: "levelType": "Draw".
template <>
struct engine::EnumNames<LevelType> {
  static constexpr const char* kType = "LevelType";
  static constexpr EnumName kNames[] = {{0, "Erase"}, {1, "Draw"}, {2, "Scan"}, {3, "Move"}};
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
