/*
 * Switches pictures on and off and starts the character's clips for the level controllers, keeping
 * no state of its own.
 */
#include "game/levels/LevelAnimations.h"

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Log.h"

namespace LevelAnimations {

void SetShown(const engine::Handle<engine::GameObject>& picture, bool shown) {
  if (engine::GameObject* go = picture.Get()) go->SetActive(shown);
}

// Takes the level and field name only for the error line; the level carries on without the
// picture.
void SetShownRequired(const engine::Handle<engine::GameObject>& picture, bool shown,
                      const engine::Component& level, const char* field) {
  engine::GameObject* go = picture.Get();
  if (!go) {
    engine::Log::Error(std::string(level.TypeName()) + " on " + level.gameObject()->Path() + ": " + field +
                       " is not set; nothing to " + (shown ? "show" : "hide"));
    return;
  }
  go->SetActive(shown);
}

void PlayQuest(engine::CharacterAnimation& anim) { anim.SetAnimation(0, kQuest, true); }

// Returns at once; "end" is started later by the completion handler.
void PlaySolveThenEnd(engine::CharacterAnimation& anim) {
  // The handler runs inside the animation's own update; the handle keeps it
  // from touching an animation destroyed in the meantime.
  const engine::Handle<engine::CharacterAnimation> self(&anim);
  anim.SetAnimation(0, kSolve, false, [self](const std::string& finished) {
    engine::CharacterAnimation* a = self.Get();
    // The name check lets only a finished "solve" lead to "end".
    if (a && finished == kSolve) a->SetAnimation(0, kEnd, true);
  });
}

}  // namespace LevelAnimations
