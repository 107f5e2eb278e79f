#pragma once
// Where the player's data lives when no --prefs folder is given: SDL's
// per-user folder for the game (preferences, analytics, the log).
#include <string>

namespace engine {

// The folder, created if needed; empty (with an error line) when the
// system has none to give.
std::string UserDataFolder();

}  // namespace engine
