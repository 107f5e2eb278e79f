#pragma once
// GameplayManager runs play, level after level. It owns the one live level
// screen (created under levelParent, replaced by the next CreateLevel), is the
// only path between the touch tools and the level, and turns the level's
// verdict into the game's reaction: progress, analytics, the win sound, the
// Win event and the rate prompt; or the hint hand and a buzz on a failure.
// Lives on the main scene; reached through Ins.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "game/core/BaseLevelController.h"
#include "game/core/InputLock.h"

namespace engine {
class Prefab;
}

class GameplayManager : public engine::Component {
 public:
  static inline GameplayManager* Ins = nullptr;

  engine::Event<> Win;                   // the live level was won
  engine::Event<float> Lose;             // a wrong item; seconds the game over shows
  engine::Event<float, bool> UpdateBar;  // progress 0..1, and whether to animate
  // A level was made and started, by any path (next, previous, replay, go
  // to, the first open): screens put themselves back to a level's start.
  engine::Event<int> LevelCreated;
  // The next press after the last level went back to level 1.
  engine::Event<> WrappedToFirst;
  // A failed attempt on the live level, of any kind and cause (a stroke off
  // the path, too short or too long, a rub out of the area, a wrong drop,
  // item or order): the hint hand, the skip count and the lose mark answer it.
  // Where it ended is attemptEnd() at the time it is raised.
  engine::Event<> Failed;
  // A new level screen was made, before it starts: it is sized for the window.
  engine::Event<BaseLevelController&> LevelBuilt;
  // The new level has started: the tools arm for it.
  engine::Event<BaseLevelController&> LevelStarted;
  // The live level is over (won, skipped or declared won): the tools stop.
  engine::Event<> LevelEnded;
  // The rate prompt is due: the screens open the "Rate" popup.
  engine::Event<> RateDue;

  engine::Handle<BaseLevelController> curLevel;   // the live level screen, or none
  int curLevelIndex = 0;                          // number of the level on screen, from 1
  engine::Handle<engine::Transform> levelParent;  // set by the gameplay screen when it opens
  bool IsVibrateOn = true;
  bool IsWin = false;
  engine::Handle<engine::GameObject> HintHand;  // set by the gameplay screen when it starts

  // Where the live level's latest attempt is or ended, world units: the
  // touch tools note the finger (the lens: its glass) on every frame of a
  // touch, so a failed attempt is marked where the stroke lifted, the rub
  // stopped, the item was dropped or the lens rested. placed is false until
  // the first touch on the level.
  struct AttemptEnd {
    engine::Vector2 world = {};
    bool placed = false;
  };
  const AttemptEnd& attemptEnd() const { return attemptEnd_; }
  void NoteAttemptEnd(engine::Vector2 world) { attemptEnd_ = {world, true}; }

  void CreateLevel(int level);
  void NextLevel();
  void PreLevel();
  void GoToLevel(int level);
  void ReplayLevel();

  // What the tools measured of a gesture, passed to the live level as it is.
  void CheckWin(const Verdict& verdict);
  void UpdateFillBar(const Verdict& verdict, bool HaveEffect);
  void CheatWin();
  // Records the live level as won without solving it (the rewarded skip):
  // analytics "skip_level_N", the win sound, Win and the progress.
  void SkipLevel();
  void ShowHint();
  // The rate prompt is due: gives back its hold on the buttons and raises
  // RateDue, which the screens answer by opening the "Rate" popup.
  void OpenRate();
  // Drops a rate prompt on its way, and its hold (the level checker).
  void CancelRatePrompt();
  void Vibrate();
  bool TurnOnOffVibrate();

  // Where level templates come from: empty means "Levels/Level<N>" from the
  // resources; tests serve their own. Returns nullptr when level N does not
  // exist. Set it before the scene's first frame.
  std::function<const engine::Prefab*(int level)> levelSource;
  const engine::Prefab* LoadLevelTemplate(int level) const;
  // Number of levels in sequence from 1, at most upTo: level files found
  // (not read), or the levels levelSource serves.
  int CountLevels(int upTo) const;
  // Number of levels the game has (1..LevelCount()), as the level select
  // shows them.
  int LevelCount() const;

  // Wins counted towards the next rate prompt (for tests and the dev panel).
  int playedLevelCount() const { return playedLevel; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AfterCheck(bool solved);
  void RecordWin();
  // What a real win and a declared one share: sound, tools stopped, Win.
  void AnnounceWin();
  // CurLevel and CurPlayingLevel to the next level, with the play record's
  // note of the level passed (solved, or skipped), in one save.
  void StoreProgress(bool skipped = false);

  int playedLevel = 0;
  InputLock rateLock_;              // the buttons wait for a rate prompt on its way
  long long lastVibrateFrame = -1;  // frame of the last buzz
  AttemptEnd attemptEnd_;
};
