#pragma once
// LevelReactions: the level's answers to wrong attempts it recognises. Each
// reaction names the attempt (a move level: the item dropped, and the
// object it was dropped on when that matters; the other kinds: the picture
// object the attempt happens on, "on"), a clip of the level's
// CharacterAnimation to play, an optional short line in each language and
// an optional sound. The kind matches a failed attempt to a reaction and
// plays it; the clip plays once and the level goes back to its waiting
// clip (BaseLevelController::WaitingClip).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "game/levels/format/LevelFacts.h"

class BaseLevelController;

struct Reaction {
  std::string item;    // move kinds: the dragged item's name
  std::string target;  // move kinds: the object it lands on; empty: anywhere off a right answer
  // Draw, erase, scan: the picture object whose drawn area the attempt
  // reaches (a stroke entering it, a rub over it, the lens resting on it).
  std::string on;
  std::string play;             // a clip of the level's CharacterAnimation
  std::vector<LevelText> text;  // the line in each language
  std::string sound;            // a sound's name ("sizzle"); empty: none
  void Fields(engine::FieldVisitor& v);
};

class LevelReactions : public engine::Component {
 public:
  std::vector<Reaction> reactions;

  // How often reaction i played since the level was made.
  int PlayedCount(size_t i) const { return i < played_.size() ? played_[i] : 0; }
  // A reaction's clip is playing: it answers the attempt in place of the
  // screen's plain failure mark.
  bool Reacting() const { return reacting_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  friend bool PlayReaction(BaseLevelController&, size_t);
  std::vector<int> played_;
  bool reacting_ = false;
};

namespace Reactions {

// The level's reactions; nullptr when it has none.
const LevelReactions* Of(const BaseLevelController& level);
// Whether one of the level's reactions is playing now.
bool Playing(const BaseLevelController& level);
// The first reaction to `item` dropped with its centre at `world`: its
// target's drawn bounds hold the point, or it names no target. -1: none.
int MatchDrop(const BaseLevelController& level, const std::string& item, engine::Vector2 world);
// The first reaction naming an object `on` whose drawn bounds hold the
// world point. -1: none.
int MatchOn(const BaseLevelController& level, engine::Vector2 world);
// The live object a reaction's "on", "item" or "target" names under the
// level (a path, else the first object of that name); nullptr when none.
engine::GameObject* Named(const BaseLevelController& level, const std::string& name);
// The text of a reaction in the current language, else in English; empty
// when it has none.
std::string LineOf(const Reaction& reaction);

}  // namespace Reactions

// Plays reaction i of the level: its clip once then the waiting clip again,
// its line as the screen's notice, its sound; counts it and raises the
// failed-attempt event. False (an error line) when the level has no such
// reaction or no animation of that name.
bool PlayReaction(BaseLevelController& level, size_t i);
