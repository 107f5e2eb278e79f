/*
 * Looks up a level's question and failure cue by language, in the level's LevelFacts first and
 * then in shared sources. The level's root may lack the component, so every lookup goes through
 * FactsOf and copes with null. The two text functions give the line to show, while the two Missing
 * functions report gaps for each language of the strings table.
 */
#include "game/levels/format/LevelFacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/BaseLevelController.h"
#include "game/core/Strings.h"
#include "game/kinds/LevelKind.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelFacts>("LevelFacts");

const LevelFacts* FactsOf(const BaseLevelController& level) {
  return level.gameObject() ? level.gameObject()->GetComponent<LevelFacts>() : nullptr;
}

}  // namespace

void LevelText::Fields(engine::FieldVisitor& v) {
  v.Field("language", language);
  v.Field("text", text);
}

void LevelFacts::Fields(engine::FieldVisitor& v) {
  v.Field("questions", questions);
  v.Field("cues", cues);
  v.Field("idea", idea);
}

// An entry with empty text counts as absent, so the callers move on to their next source.
const std::string* LevelFacts::Question(const std::string& language) const {
  for (const LevelText& t : questions)
    if (t.language == language && !t.text.empty()) return &t.text;
  return nullptr;
}

const std::string* LevelFacts::Cue(const std::string& language) const {
  for (const LevelText& t : cues)
    if (t.language == language && !t.text.empty()) return &t.text;
  return nullptr;
}

std::string LevelQuestionText(const BaseLevelController& level, int number) {
  if (const LevelFacts* facts = FactsOf(level))
    if (const std::string* text = facts->Question(Strings::Language())) return *text;
  return Strings::LevelQuestion(number, level.levelComment);
}

std::vector<std::string> MissingLevelQuestions(const BaseLevelController& level, int number) {
  const LevelFacts* facts = FactsOf(level);
  if (!facts) return Strings::MissingQuestions(number);
  std::vector<std::string> problems;
  // Either source is enough: a language is reported only when both the level and the table lack
  // it.
  for (const std::string& language : Strings::Languages())
    if (!facts->Question(language) && !Strings::Has(language, Strings::LevelQuestionKey(number)))
      problems.push_back("the level has no \"" + language + "\" question");
  return problems;
}

std::string LevelCueText(const BaseLevelController& level) {
  const LevelFacts* facts = FactsOf(level);
  if (facts)
    if (const std::string* text = facts->Cue(Strings::Language())) return *text;
  // The kind's cue comes before the level's English one, so a level with only an English cue shows
  // it in another language only when its kind has no cue.
  if (const LevelKind* kind = LevelKinds::For(level); kind && !kind->failureCue.empty())
    return Strings::Get(kind->failureCue, kind->failureCueText);
  if (facts)
    if (const std::string* text = facts->Cue("en")) return *text;
  return {};
}

std::vector<std::string> MissingLevelCues(const BaseLevelController& level) {
  std::vector<std::string> problems;
  const LevelFacts* facts = FactsOf(level);
  // Having no cues at all is fine; a level that has some needs one for each language.
  if (!facts || facts->cues.empty()) return problems;
  for (const std::string& language : Strings::Languages())
    if (!facts->Cue(language)) problems.push_back("the level's cue has no \"" + language + "\" line");
  return problems;
}
