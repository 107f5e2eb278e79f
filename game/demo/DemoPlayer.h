#pragma once
// DemoPlayer plays the game by itself, level after level, for a shop window
// or a video: on each level it makes one wrong attempt and lets its reaction
// play, starts the level again, draws the answer at a human pace and presses
// Next; ads close by themselves, popups are closed after a moment. Its
// gestures are the level checker's for the live level. A key or a click of a
// person hands the game back at once. Made by `--demo` on the main scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/kinds/LevelKind.h"

class DemoPlayer : public engine::Component {
 public:
  static inline DemoPlayer* Ins = nullptr;

  // Levels to win before the run ends (0: play on until handed back).
  int levelsToPlay = 0;
  // When set, pictures of each level are written there: levelNN-start.png,
  // -failed.png (the wrong attempt at its end), -reaction.png (the game's
  // answer to it) and -solved.png.
  std::string shotsFolder;

  int wins() const { return wins_; }
  // False once a person took over (or the levels to play are won).
  bool IsPlaying() const { return phase_ != Phase::Off; }
  // Stops playing: the finger the demo holds is lifted (cancelled) and the
  // game is the player's.
  void HandBack();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Phase { WaitForLevel, Think, Wrong, Reaction, Solve, Celebrate, Off };

  // One gesture in progress, moved on by the frame's time.
  struct Stroke {
    CheckGesture gesture;
    engine::Vector2 at;  // where the finger is, world units
    size_t next = 1;     // index of the point the finger moves towards
    float restLeft = 0;  // seconds the finger stays still where it is
    bool landed = false;
  };

  void Enter(Phase phase);
  bool LevelReady() const;
  // The wrong attempt to show on the live level: the one its first reaction
  // answers, else the checker's first wrong gesture; nullopt when it has none.
  std::optional<CheckGesture> WrongAttempt(const BaseLevelController& level) const;
  void StartStroke(const CheckGesture& gesture);
  // Moves the finger on; true once the gesture has lifted.
  bool StepStroke(float dt);
  void QueueTouch(engine::TouchEvent::Kind kind, engine::Vector2 world);
  bool ClosePopupWhenDue();
  // Writes the picture on screen as shot `what` of the level being played,
  // once per phase.
  void Shot(const char* what);

  Phase phase_ = Phase::WaitForLevel;
  float phaseTime_ = 0;  // seconds in the current phase
  int level_ = 0;        // number of the level being played
  int wins_ = 0;
  int attemptShownOn_ = 0;  // the level whose wrong attempt was made
  std::vector<CheckGesture> solution_;
  size_t solutionIndex_ = 0;
  bool stroking_ = false;
  Stroke stroke_;
  bool queueing_ = false;  // the demo's own input is being queued
  bool personTookOver_ = false;
  bool observing_ = false;
  float popupTime_ = 0;
  bool shotTaken_ = false;  // the current phase's shot is written
};
