#pragma once
// LevelFacts: what a level file says about its riddle beyond the play: the
// question in each language it is written in, the cue shown with the
// failure mark when it is the level's own, and the one line on why the
// riddle is fun (for reviewers). Level files of version 2 carry it on their
// root; version-1 files take their translations from the strings table.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class BaseLevelController;

struct LevelText {
  std::string language;  // "en", "es"
  std::string text;
  void Fields(engine::FieldVisitor& v);
};

class LevelFacts : public engine::Component {
 public:
  std::vector<LevelText> questions;
  std::vector<LevelText> cues;  // empty: the kind's cue
  std::string idea;

  // The question / cue in `language`, or nullptr when the file has none in it.
  const std::string* Question(const std::string& language) const;
  const std::string* Cue(const std::string& language) const;

  void Fields(engine::FieldVisitor& v) override;
};

// The question to show for a level in the current language: the level's
// own text in it, else the strings table's (level.<N>.question), else the
// level's English question.
std::string LevelQuestionText(const BaseLevelController& level, int number);

// The line shown with the failure mark after a failed attempt, in the
// current language: the level's own cue, else its kind's (LevelKind's
// failureCue from the strings table), else the level's English cue. Empty
// when neither has one.
std::string LevelCueText(const BaseLevelController& level);

// Problem lines for a level whose question is missing in a language of the
// strings table (neither in the level file nor in the table).
std::vector<std::string> MissingLevelQuestions(const BaseLevelController& level, int number);
// Problem lines for a level whose own cue leaves out a language of the
// strings table.
std::vector<std::string> MissingLevelCues(const BaseLevelController& level);
