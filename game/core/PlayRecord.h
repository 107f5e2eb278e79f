#pragma once
// PlayRecord keeps what the finale tells a player about their whole game:
// the riddles solved, the hints and skips used and the time played, stored
// in the preferences beside the progress. The flow manager notes each level
// passed inside its progress save, so a kill never stores one without the
// other; the hint button counts hints; the time is counted while a level is
// on screen and saved every half minute, with each level passed and on the
// way out. Lives on the main scene; reached through Ins.
//
// Stored keys: "SolvedLevels" (the levels solved, as "1-12,14"), "HintsUsed",
// "SkipsUsed", "SecondsPlayed". A store from before they existed has none of
// them: the levels below the highest one reached count as solved, the rest
// as 0.
#include <set>
#include <string>

#include "engine/core/Component.h"

class PlayRecord : public engine::Component {
 public:
  static inline PlayRecord* Ins = nullptr;

  struct Totals {
    int solved = 0;   // levels of the game solved (not skipped), each once
    int levels = 0;   // levels the game has
    int hints = 0;    // hints given on the player's press
    int skips = 0;    // levels skipped with a video
    int seconds = 0;  // time played
  };
  // The record as it stands now, time not yet saved included.
  Totals Read() const;

  // Level `level` was passed: solved (or declared won), or skipped. Called by
  // the flow manager inside its progress save; writes through Prefs.
  void NotePassed(int level, bool skipped);
  void CountHint();
  // Saves the time played so far.
  void SaveTime();
  // Forgets the whole record (a progress reset).
  static void Forget();

  // The stored form of a set of levels: "1-12,14,20-21". Parsing skips
  // what is not a level or a range of levels.
  static std::string FormatLevels(const std::set<int>& levels);
  static std::set<int> ParseLevels(const std::string& text);

  // The levels solved (not skipped), as the finale counts them; the level
  // select marks the same ones.
  std::set<int> SolvedLevels() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int reachedAtStart_ = 1;  // the highest level reached when play began
  float unsavedSeconds_ = 0;
};
