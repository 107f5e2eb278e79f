#pragma once
// What every level kind does with its pictures and its character: show or
// hide a picture, loop "quest" while the riddle is asked, and play "solve"
// once followed by "end" looped when it is solved.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class CharacterAnimation;
}

namespace LevelAnimations {

inline constexpr const char* kQuest = "quest";
inline constexpr const char* kSolve = "solve";
inline constexpr const char* kEnd = "end";

// Shows or hides an optional picture; an unset one is skipped.
void SetShown(const engine::Handle<engine::GameObject>& picture, bool shown);
// Shows or hides a picture the level cannot do without: an unset one logs an
// error line naming the level and the field, and is skipped.
void SetShownRequired(const engine::Handle<engine::GameObject>& picture, bool shown,
                      const engine::Component& level, const char* field);

void PlayQuest(engine::CharacterAnimation& anim);
// "solve" once; when it completes, "end" looped.
void PlaySolveThenEnd(engine::CharacterAnimation& anim);

}  // namespace LevelAnimations
