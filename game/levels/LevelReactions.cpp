/*
 * Finds which stored reaction answers a dropped item or a touched object, and plays it. MatchDrop
 * and MatchOn return an index into the level's reactions, or -1, and PlayReaction takes such an
 * index. It starts the clip, then shows the line, plays the sound and raises Failed. The reacting_
 * flag goes up with the clip and comes down in its completion callback; Playing reads it in
 * between.
 */
#include "game/levels/LevelReactions.h"

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/levels/LevelPayoff.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/sound/SoundManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelReactions>("LevelReactions");

constexpr const char* kQuestClip = "quest";

// The path is tried again below each object visited, so "A/B" is found at any depth, not just
// directly under the level root. A path match from `under` wins over a plain name match.
engine::GameObject* FindNamed(const engine::GameObject& under, const std::string& name) {
  if (engine::GameObject* byPath = under.Find(name)) return byPath;
  for (const auto& child : under.children()) {
    if (child->name == name) return child.get();
    if (engine::GameObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// The level's animation that has clip `name`.
engine::CharacterAnimation* AnimationWith(const BaseLevelController& level, const std::string& name) {
  // A level may hold several characters; the first one that has the clip is used.
  for (engine::CharacterAnimation* anim :
       level.gameObject()->GetComponentsInChildren<engine::CharacterAnimation>())
    if (anim->HasAnimation(name)) return anim;
  return nullptr;
}

}  // namespace

void Reaction::Fields(engine::FieldVisitor& v) {
  v.Field("item", item);
  v.Field("target", target);
  v.Field("on", on);
  v.Field("play", play);
  v.Field("text", text);
  v.Field("sound", sound);
}

void LevelReactions::Fields(engine::FieldVisitor& v) { v.Field("reactions", reactions); }

namespace Reactions {

const LevelReactions* Of(const BaseLevelController& level) {
  return level.gameObject()->GetComponent<LevelReactions>();
}

bool Playing(const BaseLevelController& level) {
  const LevelReactions* all = Of(level);
  return all && all->Reacting();
}

// The first matching entry wins, and one without a target takes the item dropped anywhere. With
// entry 0 for a key on a door and entry 1 for the key alone, a drop on the door gives 0 and
// elsewhere 1. In the reverse order the door entry would never be reached.
int MatchDrop(const BaseLevelController& level, const std::string& item, engine::Vector2 world) {
  const LevelReactions* all = Of(level);
  if (!all) return -1;
  for (size_t i = 0; i < all->reactions.size(); ++i) {
    const Reaction& r = all->reactions[i];
    // Entries without an item are not meant for drops; the empty test stops them from matching an
    // empty item name.
    if (r.item.empty() || r.item != item) continue;
    if (r.target.empty()) return static_cast<int>(i);
    const engine::GameObject* target = FindNamed(*level.gameObject(), r.target);
    engine::Rect bounds;
    // AreaOf is used so that a target area that draws nothing can still take a drop.
    if (target && Payoff::AreaOf(*target, bounds) && bounds.Contains(world)) return static_cast<int>(i);
  }
  return -1;
}

int MatchOn(const BaseLevelController& level, engine::Vector2 world) {
  const LevelReactions* all = Of(level);
  if (!all) return -1;
  for (size_t i = 0; i < all->reactions.size(); ++i) {
    const Reaction& r = all->reactions[i];
    if (r.on.empty()) continue;
    const engine::GameObject* object = FindNamed(*level.gameObject(), r.on);
    engine::Rect bounds;
    // Only drawn bounds count here, unlike for a drop target: an object that shows nothing cannot
    // be touched.
    if (object && object->activeInHierarchy() && Payoff::DrawnBounds(*object, bounds) &&
        bounds.Contains(world))
      return static_cast<int>(i);
  }
  return -1;
}

engine::GameObject* Named(const BaseLevelController& level, const std::string& name) {
  return name.empty() ? nullptr : FindNamed(*level.gameObject(), name);
}

// A non-empty line in the current language is returned at once, wherever it stands. Otherwise the
// English one is used, also when the current language has an entry with empty text; with neither,
// the result is empty.
std::string LineOf(const Reaction& reaction) {
  const std::string* english = nullptr;
  for (const LevelText& line : reaction.text) {
    if (line.language == Strings::Language() && !line.text.empty()) return line.text;
    if (line.language == "en") english = &line.text;
  }
  return english ? *english : std::string();
}

}  // namespace Reactions

// Both failure paths return before any state changes, so a false result means no count, clip,
// notice or Failed event. The spoken line and the sound are optional and do not affect the result.
bool PlayReaction(BaseLevelController& level, size_t i) {
  auto* all = level.gameObject()->GetComponent<LevelReactions>();
  if (!all || i >= all->reactions.size()) {
    engine::Log::Error("PlayReaction: " + level.gameObject()->Path() + " has no reaction " +
                       std::to_string(i));
    return false;
  }
  const Reaction& r = all->reactions[i];
  engine::CharacterAnimation* anim = AnimationWith(level, r.play);
  if (!anim) {
    engine::Log::Error("PlayReaction: " + level.gameObject()->Path() + " has no animation \"" + r.play +
                       "\"; the reaction is not played");
    return false;
  }
  // The counters are sized on first use to match the loaded reactions; growing them keeps earlier
  // counts.
  if (all->played_.size() < all->reactions.size()) all->played_.resize(all->reactions.size(), 0);
  ++all->played_[i];
  // The callback runs later, when the level may be gone, so it holds handles and looks each one up
  // again instead of keeping raw pointers. The clip name is copied for the same reason.
  const engine::Handle<engine::CharacterAnimation> self(anim);
  const engine::Handle<LevelReactions> owner(all);
  const engine::Handle<BaseLevelController> reacting(&level);
  const std::string clip = r.play;
  // Set before the clip starts, so the completion callback cannot run ahead of it and leave the
  // flag up.
  all->reacting_ = true;
  anim->SetAnimation(0, clip, false, [self, owner, reacting, clip](const std::string& finished) {
    if (LevelReactions* o = owner.Get(); o && finished == clip) o->reacting_ = false;
    engine::CharacterAnimation* a = self.Get();
    // Back to waiting (a sorted level's stage clip), unless the level was solved meanwhile.
    const BaseLevelController* lv = reacting.Get();
    // The waiting clip is asked for at the end of the reaction, not at its start, so a stage
    // change in the meantime is respected.
    const std::string waiting = lv ? lv->WaitingClip() : std::string(kQuestClip);
    if (a && finished == clip && a->HasAnimation(waiting) &&
        !(GameplayManager::Ins && GameplayManager::Ins->IsWin))
      a->SetAnimation(0, waiting, true);
  });
  if (const std::string line = Reactions::LineOf(r); !line.empty() && GameplayUIController::Ins)
    GameplayUIController::Ins->ShowNotice("", line);
  if (!r.sound.empty() && SoundManager::Ins) SoundManager::Ins->PlaySFX(r.sound);
  if (GameplayManager::Ins && GameplayManager::Ins->Failed.HasSubscribers())
    GameplayManager::Ins->Failed.Raise();
  return true;
}
