#pragma once
// A running count of the changes made through the engine's calls that can
// move, show or hide something in the world: the transform setters,
// reparenting, activation and enabling. Physics re-poses its colliders only
// when the count moved on (or a new frame began), so queries stay cheap
// while nothing moves.
#include <cstdint>

namespace engine::detail {

inline uint64_t gPoseChanges = 0;
inline void NotePoseChange() { ++gPoseChanges; }

}  // namespace engine::detail
