#pragma once
// The contract every level kind fulfils. The root component of each level
// screen ("Levels/Level<N>") derives from it; GameplayManager creates the
// screen, starts it, forwards each measured gesture to CheckWin and each
// progress report to GetNumFillBar, and replaces it on the next CreateLevel.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Verdict.h"

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

class BaseLevelController : public engine::Component {
 public:
  using AfterCheck = std::function<void(bool)>;

  std::string levelComment;  // the riddle's question, shown under the level number
  // The level teaches its kind's tool: the tutorial hand shows the gesture
  // from the start, with the hint shown and the hint button put away.
  bool tutorial = false;
  // The level teaches the hint button: the hand points at it and stays.
  bool hintLesson = false;
  // The kind's name as older level files state it ("Draw"). The root's
  // component type decides the kind; the level checker reports a name that
  // disagrees with it. Empty in files that leave it out.
  std::string levelType;

  // Puts the level into its starting state (question shown, hint and solution hidden).
  virtual void OnLevelStart() = 0;
  // Shows the level's hint.
  virtual void OnUseHint() = 0;
  // Plays the solution: hides the hint, shows or animates the solved state.
  virtual void OnLevelEnd() = 0;
  // Judges one measured gesture, which the kind's own tool made (read it
  // with verdict.As). Solved: call OnLevelEnd(), then afterCheck(true).
  // Failed: afterCheck(false). Neither: do not call it (the verdict may also
  // come later, from an animation's end; a verdict of another kind gives none).
  virtual void CheckWin(const Verdict& verdict, AfterCheck afterCheck) = 0;
  // Progress for the gameplay screen's bar, 0 (empty) to 1 (full).
  virtual float GetNumFillBar(const Verdict& verdict) = 0;
  // The clip the level waits with now, to go back to after a reaction.
  virtual std::string WaitingClip() const { return "quest"; }
  // What a game over shows in the picture (its own little scene, the place
  // the item was dropped on): the failure mark keeps clear of it.
  virtual std::vector<const engine::GameObject*> GameOverScene() const { return {}; }

  // Derived kinds call this first from their own Fields.
  void Fields(engine::FieldVisitor& v) override;
};
