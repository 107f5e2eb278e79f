#pragma once
// Strings: every text the player reads, in each language the game ships,
// from the strings table "Strings" (Assets/Resources/Strings.txt, JSON: one
// object of key -> text per language code). Level questions are keyed
// "level.N.question", so level files stay as they are: their own question
// is the English text, which an "en" entry may still override. A key missing from the chosen language
// shows the English text and logs one line naming the key (once per key).
// The language is chosen from the system's preferred languages at first
// start, stored under "Language", and can change at any time.
#include <string>
#include <vector>

#include "engine/core/Event.h"

class Strings {
 public:
  static constexpr const char* kFallbackLanguage = "en";
  // The longest text one entry may hold, in bytes; a longer one is cut (on
  // a character boundary) with an error line, so a runaway entry cannot
  // stall layout and drawing.
  static constexpr size_t kMaxEntryBytes = 4096;
  static constexpr const char* kLanguageKey = "Language";

  // Reads the table from the resources; false, with an error line, when it
  // is missing or broken (every text then shows its English fallback).
  static bool Load();
  // Reads a table from JSON text; `file` names it in error lines.
  static bool LoadFromText(const std::string& json, const std::string& file);

  // The language in use ("en", "es").
  static const std::string& Language();
  // The languages the table holds, English first.
  static std::vector<std::string> Languages();
  static bool HasLanguage(const std::string& code);
  // Switches the language for the run; false (nothing changes) for a code
  // the table does not hold. `store` keeps the choice in the preferences.
  static bool SetLanguage(const std::string& code, bool store = true);
  // At start: the stored choice, else the first of the system's preferred
  // languages that the table holds (stored then), else English.
  static void ChooseAtStart(const std::vector<std::string>& preferred);

  // The text of `key` in the language in use; `fallback` (or the key
  // itself) when no language has it.
  static std::string Get(const std::string& key, const std::string& fallback = {});
  // Get, then "{0}", "{1}"... replaced by args.
  static std::string Format(const std::string& key, const std::vector<std::string>& args,
                            const std::string& fallback = {});
  // The question of level `level`; `fallback` is the level file's own.
  static std::string LevelQuestion(int level, const std::string& fallback);
  static std::string LevelQuestionKey(int level);
  // One line for each language but English (whose question is the level
  // file's own) that lacks level `level`'s question: the level checker's
  // check.
  static std::vector<std::string> MissingQuestions(int level);
  // True when the table has `key` in `language` itself (no fallback).
  static bool Has(const std::string& language, const std::string& key);

  // The language for this run only (--lang): wins over the stored choice
  // and is not stored. Empty: none.
  static void SetRunLanguage(const std::string& code);
  // Loads the table and chooses the language, once; every lookup calls it.
  static void EnsureReady();

  // Raised after the language changed.
  static engine::Event<>& Changed();
  // Forgets the table, the language and the keys already reported (tests).
  static void Reset();
};
