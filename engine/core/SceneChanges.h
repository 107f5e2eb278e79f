#pragma once
// Running counts of the changes made through the engine's calls, so that
// per-frame work can keep what it worked out while nothing changed.
//  - Pose changes: the transform setters, reparenting, activation and
//    enabling, which can move, show or hide something in the world. Physics
//    re-poses its colliders only when the count moved on or a frame began.
//  - Hierarchy changes: objects and components made, moved, reordered,
//    activated, enabled, woken, started or destroyed. The frame phases and
//    the render pass keep their lists of components until the count moves.
#include <cstdint>

namespace engine::detail {

inline uint64_t gPoseChanges = 0;
inline void NotePoseChange() { ++gPoseChanges; }

inline uint64_t gHierarchyChanges = 0;
inline void NoteHierarchyChange() { ++gHierarchyChanges; }

}  // namespace engine::detail
