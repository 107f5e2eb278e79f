#pragma once
// The limits every file the game reads is held to: stored objects (scenes,
// levels, screens), the player's prefs, and input scripts and replays. They
// sit far above anything a real file holds (the shipped levels nest 16 deep,
// 4 objects deep, and no list has more than a few dozen entries), and only
// stop data that would exhaust the stack, the memory or the frame time.
#include <cstddef>

namespace engine::limits {

// Arrays and objects inside one another, counting the outermost as 1.
constexpr int kMaxJsonDepth = 128;
// Objects inside objects ("children") in one stored object.
constexpr int kMaxChildrenDepth = 32;
// Elements of any one JSON array: points of a line, children, components.
constexpr size_t kMaxListLength = 4096;
// Size of an input script or a recorded session (about ten hours of play).
constexpr size_t kMaxScriptBytes = 64u * 1024 * 1024;
// Size of the prefs file: a few hundred bytes in practice.
constexpr size_t kMaxPrefsBytes = 4u * 1024 * 1024;

}  // namespace engine::limits
