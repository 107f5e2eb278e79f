/*
 * Answers text lookups by key from a JSON table of languages, falling back from the language in
 * use to English and then to the caller's own text. One static Table holds the texts, the language
 * and the missing keys already logged. The first lookup loads the table and settles the language:
 * the run language first, then the stored one, then the system's. Text components reach Get
 * through a hook set at static initialization. A language switch raises Changed once the new
 * language is in place.
 */
#include "game/core/Strings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Locale.h"
#include "engine/res/LimitedJson.h"
#include "engine/res/Resources.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kTableResource = "Strings";

struct Table {
  std::map<std::string, std::map<std::string, std::string>> texts;  // language -> key -> text
  // Starts as English, so a language is always set, even when no table could be loaded.
  std::string language = Strings::kFallbackLanguage;
  std::set<std::string> reported;  // "language/key" already logged as missing
  std::string runLanguage;         // --lang
  // Set before loading starts and left set after a failed load, so a missing table is tried and
  // logged once, not at every lookup.
  bool ready = false;
};

Table& State() {
  static Table table;
  return table;
}

// Every Text with a key reads the table through this.
const bool kTranslates = [] {
  engine::Text::translate = [](const std::string& key, const std::string& fallback) {
    return Strings::Get(key, fallback);
  };
  // The value is unused; initializing the constant is what runs the assignment above.
  return true;
}();

// Null when either the language or the key is missing. The result points into the table, so it is
// good only until the texts are next cleared. Callers may pass State().language itself: it is a
// reference, so a language chosen by EnsureReady here is already the one looked up.
const std::string* Find(const std::string& language, const std::string& key) {
  Strings::EnsureReady();
  const Table& t = State();
  const auto lang = t.texts.find(language);
  if (lang == t.texts.end()) return nullptr;
  const auto it = lang->second.find(key);
  return it == lang->second.end() ? nullptr : &it->second;
}

// "es-MX", "es_ES.UTF-8" -> "es".
std::string BaseLanguage(const std::string& code) {
  std::string base;
  for (char c : code) {
    if (c == '-' || c == '_' || c == '.') break;
    base += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return base;
}

// text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, each line that held one reported once.
std::string Utf8Repaired(const std::string& text, const std::string& file) {
  std::string out;
  out.reserve(text.size());
  // Lines count from 1, so 0 means none reported yet.
  size_t line = 1, lastReported = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = engine::Utf8::SequenceAt(text, i);
    if (n > 0) {
      if (text[i] == '\n') ++line;
      out.append(text, i, n);
      i += n;
      continue;
    }
    if (line != lastReported) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[i]));
      engine::Log::Error("Strings: " + file + ":" + std::to_string(line) + ": byte " + hex +
                         " is not UTF-8; shown as a replacement character");
      lastReported = line;
    }
    out += "\xEF\xBF\xBD";
    // Moves on by a single byte, so the next well-formed character is still found. Two bad bytes
    // in a row give two replacement characters but one log line.
    ++i;
  }
  return out;
}

}  // namespace

bool Strings::Load() {
  const std::optional<std::string> text = engine::Resources::LoadText(kTableResource);
  if (!text) {
    engine::Log::Error("Strings: no strings table \"" + std::string(kTableResource) +
                       "\"; every text shows its English fallback");
    return false;
  }
  return LoadFromText(*text, std::string(kTableResource) + ".txt");
}

void Strings::SetRunLanguage(const std::string& code) {
  State().runLanguage = code;
  // Before the table is ready the code is only kept, and EnsureReady applies it. An empty code
  // clears the kept one without changing the language in use.
  if (State().ready && !code.empty()) SetLanguage(code, false);
}

void Strings::EnsureReady() {
  Table& t = State();
  if (t.ready) return;
  // Must come before the calls below: SetLanguage goes through HasLanguage, which calls
  // EnsureReady again and would recurse without end.
  t.ready = true;
  if (t.texts.empty()) Load();
  // A run language the table lacks is logged by SetLanguage, and the normal choice follows.
  if (!t.runLanguage.empty() && SetLanguage(t.runLanguage, false)) return;
  ChooseAtStart(engine::PreferredLanguages());
}

bool Strings::LoadFromText(const std::string& json, const std::string& file) {
  // A table given as text counts as ready, so later lookups neither load the resource over it nor
  // choose a language.
  State().ready = true;
  // A byte that is not UTF-8 is reported with its line and shown as U+FFFD,
  // so one bad byte costs one text, not the whole table.
  const std::string text = Utf8Repaired(json, file);
  nlohmann::json doc;
  engine::JsonParseFault fault;
  if (!engine::ParseJsonWithinLimits(text, doc, fault)) {
    engine::Log::Error("Strings: " + file + ": " + fault.Describe() + "; texts show their fallback");
    return false;
  }
  if (!doc.is_object()) {
    engine::Log::Error("Strings: " + file + " is not a JSON object of languages; texts show their fallback");
    return false;
  }
  Table& t = State();
  // Cleared only once the new document has parsed as an object, so a failed load keeps the earlier
  // texts.
  t.texts.clear();
  for (const auto& [language, entries] : doc.items()) {
    if (!entries.is_object()) {
      engine::Log::Error("Strings: " + file + ": \"" + language + "\" is not an object of texts; skipped");
      continue;
    }
    // Creates the language even if its object turns out empty, so HasLanguage is then true for it.
    auto& texts = t.texts[language];
    for (const auto& [key, value] : entries.items()) {
      if (!value.is_string()) {
        engine::Log::Error("Strings: " + file + ": " + language + "/" + key + " is not a text; skipped");
        continue;
      }
      std::string entry = value.get<std::string>();
      if (entry.size() > kMaxEntryBytes) {
        engine::Log::Error("Strings: " + file + ": " + language + "/" + key + " is " +
                           std::to_string(entry.size()) + " bytes, longer than " +
                           std::to_string(kMaxEntryBytes) + "; cut to that length");
        entry.resize(engine::Utf8::CutAt(entry, kMaxEntryBytes));
      }
      texts[key] = std::move(entry);
    }
  }
  if (!t.texts.count(kFallbackLanguage))
    engine::Log::Error("Strings: " + file +
                       " has no \"en\" texts; missing keys show the level files' own text");
  return true;
}

const std::string& Strings::Language() {
  EnsureReady();
  return State().language;
}

std::vector<std::string> Strings::Languages() {
  std::vector<std::string> out;
  // HasLanguage also makes the table ready before the loop walks it. The other languages follow in
  // code order.
  if (HasLanguage(kFallbackLanguage)) out.push_back(kFallbackLanguage);
  for (const auto& [code, texts] : State().texts)
    if (code != kFallbackLanguage) out.push_back(code);
  return out;
}

bool Strings::HasLanguage(const std::string& code) {
  EnsureReady();
  return State().texts.count(code) > 0;
}

bool Strings::SetLanguage(const std::string& code, bool store) {
  if (!HasLanguage(code)) {
    engine::Log::Error("Strings: no language \"" + code + "\"; staying with \"" + Language() + "\"");
    return false;
  }
  const bool changed = State().language != code;
  State().language = code;
  // Stored even when the language stays the same, so a first start that settles on English records
  // that choice.
  if (store) engine::Prefs::SetString(kLanguageKey, code);
  if (changed) {
    engine::Log::Info("Language: " + code);
    // Raised after the language is set, so a subscriber that calls Get reads the new texts.
    if (Changed().HasSubscribers()) Changed().Raise();
  }
  return true;
}

void Strings::ChooseAtStart(const std::vector<std::string>& preferred) {
  const std::string stored = engine::Prefs::GetString(kLanguageKey, "");
  if (!stored.empty() && HasLanguage(stored)) {
    SetLanguage(stored, false);
    return;
  }
  if (!stored.empty())
    engine::Log::Error("Strings: the stored language \"" + stored + "\" is not in the table; choosing again");
  for (const std::string& code : preferred) {
    // With "en" and "es" in the table, a preference list of "fr-FR", "es-MX" passes over "fr" and
    // stores "es".
    const std::string base = BaseLanguage(code);
    if (HasLanguage(base)) {
      SetLanguage(base, true);
      return;
    }
  }
  if (HasLanguage(kFallbackLanguage)) SetLanguage(kFallbackLanguage, true);
}

std::string Strings::Get(const std::string& key, const std::string& fallback) {
  Table& t = State();
  if (const std::string* text = Find(t.language, key)) return *text;
  // The insert succeeds only the first time, which limits the log to one line per language and
  // key.
  if (t.reported.insert(t.language + "/" + key).second)
    engine::Log::Error("Strings: no \"" + t.language + "\" text for \"" + key +
                       "\"; showing the English one");
  if (const std::string* english = Find(kFallbackLanguage, key)) return *english;
  return fallback.empty() ? key : fallback;
}

std::string Strings::Format(const std::string& key, const std::vector<std::string>& args,
                            const std::string& fallback) {
  std::string text = Get(key, fallback);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes after the inserted text, so an argument holding its own mark cannot loop
    // forever. "{0} of {1}" with "3" and "20" becomes "3 of 20"; a mark without an argument stays
    // as it is.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

std::string Strings::LevelQuestionKey(int level) { return "level." + std::to_string(level) + ".question"; }

// Differs from Get in that a question missing in English is no error, and the key itself is never
// shown.
std::string Strings::LevelQuestion(int level, const std::string& fallback) {
  const std::string key = LevelQuestionKey(level);
  Table& t = State();
  if (const std::string* text = Find(t.language, key)) return *text;
  // The level file's own question is the English text.
  if (t.language != kFallbackLanguage && t.reported.insert(t.language + "/" + key).second)
    engine::Log::Error("Strings: no \"" + t.language + "\" text for \"" + key +
                       "\"; showing the English one");
  if (const std::string* english = Find(kFallbackLanguage, key)) return *english;
  return fallback;
}

bool Strings::Has(const std::string& language, const std::string& key) {
  return Find(language, key) != nullptr;
}

std::vector<std::string> Strings::MissingQuestions(int level) {
  std::vector<std::string> problems;
  const std::string key = LevelQuestionKey(level);
  // Without this an empty table would pass, since the loop below would have no language to check.
  if (Languages().empty())
    problems.push_back("the strings table holds no language, so no question for \"" + key + "\"");
  for (const std::string& language : Languages())
    if (language != kFallbackLanguage && !Has(language, key))
      problems.push_back("the strings table has no \"" + language + "\" question (\"" + key + "\")");
  return problems;
}

engine::Event<>& Strings::Changed() {
  static engine::Event<> changed;
  return changed;
}

// The next lookup loads and chooses afresh. The stored preference and the subscribers of Changed
// are left alone, and Changed is not raised.
void Strings::Reset() {
  Table& t = State();
  t.texts.clear();
  t.language = kFallbackLanguage;
  t.reported.clear();
  t.runLanguage.clear();
  t.ready = false;
}
