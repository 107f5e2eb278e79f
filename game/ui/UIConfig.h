#pragma once
// Screen identifiers and where the screens are stored: a screen named X is
// the stored object at UIPath + X among the resources ("UI/Gameplay").
#include <string>

struct UIConfig {
  static inline const std::string Loading = "Loading";
  static inline const std::string Gameplay = "Gameplay";
  static inline const std::string Setting = "Setting";
  static inline const std::string Rate = "Rate";
  static inline const std::string Quit = "Quit";                // asks before the game closes (Escape)
  static inline const std::string LevelSelect = "LevelSelect";  // the grid of levels, from the level badge
  static inline const std::string Finale = "Finale";  // the whole game summed up, after the last level

  static inline const std::string UIPath = "UI/";

  // Child index meaning "last among the siblings of its layer".
  static constexpr int kTopIndex = 99;
};
