/*
 * Keeps the level kinds in one list, turns away incomplete and repeated ones on entry, and finds a
 * kind by comparing controller names in registration order.
 */
#include "game/kinds/LevelKind.h"

#include <deque>

#include "engine/core/Log.h"
#include "game/core/BaseLevelController.h"

namespace {

// Filled from static initialisers of the kinds' files, so built on first use.
std::deque<LevelKind>& Kinds() {
  // A deque, because Find and All hand out pointers to its elements: push_back on a deque leaves
  // existing elements where they are, while a vector could move them and leave those pointers
  // dangling.
  static std::deque<LevelKind> kinds;
  return kinds;
}

}  // namespace

bool LevelKinds::Register(LevelKind kind) {
  if (kind.controller.empty() || !kind.makeTool) {
    engine::Log::Error("LevelKinds: a kind needs a controller name and a tool; \"" + kind.controller +
                       "\" is not added");
    return false;
  }
  if (Find(kind.controller)) {
    engine::Log::Error("LevelKinds: \"" + kind.controller + "\" is registered twice; the second is ignored");
    return false;
  }
  Kinds().push_back(std::move(kind));
  return true;
}

const LevelKind* LevelKinds::Find(std::string_view controller) {
  for (const LevelKind& kind : Kinds())
    if (kind.controller == controller) return &kind;
  return nullptr;
}

const LevelKind* LevelKinds::For(const BaseLevelController& level) { return Find(level.TypeName()); }

std::vector<const LevelKind*> LevelKinds::All() {
  std::vector<const LevelKind*> all;
  for (const LevelKind& kind : Kinds()) all.push_back(&kind);
  return all;
}
