#pragma once
// Where the player's data lives when no --prefs folder is given: SDL's
// per-user folder for the game (preferences, analytics, the log); and where
// the program itself is, which is where its assets are looked for first.
#include <string>

namespace engine {

// The folder, created if needed; empty (with an error line) when the
// system has none to give.
std::string UserDataFolder();

// The folder the running executable is in (with a trailing slash); empty
// when the system cannot tell.
std::string ExecutableFolder();

}  // namespace engine
