/*
 * Keeps solved levels, hints, skips and play time in the preferences, where each change reads the
 * stored value, alters it and writes it back. Only the seconds not yet saved wait in memory: they
 * gather while a level is live and are stored after 30 seconds, when a level is passed and on
 * destroy. Read adds them to the stored total, so a reader sees current time without forcing a
 * save.
 */
#include "game/core/PlayRecord.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PlayRecord>("PlayRecord");

constexpr const char* kSolvedKey = "SolvedLevels";
constexpr const char* kHintsKey = "HintsUsed";
constexpr const char* kSkipsKey = "SkipsUsed";
constexpr const char* kSecondsKey = "SecondsPlayed";
constexpr float kSaveEverySeconds = 30;
// No game has more levels than this; a range beyond it is not read.
constexpr int kMostLevels = 10000;

// A count as stored: a number that is not a count reads as 0.
int StoredCount(const char* key) { return std::max(0, engine::Prefs::GetInt(key, 0)); }

// Adds in 64 bits and caps at INT_MAX, so a full counter stays full instead of overflowing.
void AddTo(const char* key, int amount) {
  const long long sum = static_cast<long long>(StoredCount(key)) + amount;
  engine::Prefs::SetInt(key, static_cast<int>(std::min<long long>(sum, INT_MAX)));
}

// The whole text must be the number: from_chars alone would accept "12a" as 12. On false, level
// may still have been written.
bool ReadLevel(std::string_view text, int& level) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  return ec == std::errc() && end == text.data() + text.size() && level >= 1 && level <= kMostLevels;
}

}  // namespace

// The set's ascending order lets one pass join neighbours into ranges: 1, 2, 3, 5 becomes "1-3,5".
std::string PlayRecord::FormatLevels(const std::set<int>& levels) {
  std::string out;
  for (auto it = levels.begin(); it != levels.end();) {
    const int first = *it;
    int last = first;
    for (++it; it != levels.end() && *it == last + 1; ++it) last = *it;
    if (!out.empty()) out += ',';
    out += std::to_string(first);
    if (last != first) out += '-' + std::to_string(last);
  }
  return out;
}

// A part that does not parse is skipped and the rest kept: "1-3,x,7" gives 1, 2, 3, 7, and "5-2"
// gives nothing. ReadLevel's upper limit also bounds the loop that expands a range.
std::set<int> PlayRecord::ParseLevels(const std::string& text) {
  std::set<int> levels;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t dash = part.find('-');
    int first = 0, last = 0;
    if (dash == std::string_view::npos ? !ReadLevel(part, first)
                                       : !ReadLevel(part.substr(0, dash), first) ||
                                             !ReadLevel(part.substr(dash + 1), last) || last < first)
      continue;
    if (dash == std::string_view::npos) last = first;
    for (int level = first; level <= last; ++level) levels.insert(level);
  }
  return levels;
}

void PlayRecord::Awake() { Ins = this; }

void PlayRecord::OnDestroy() {
  SaveTime();
  if (Ins == this) Ins = nullptr;
}

void PlayRecord::Start() {
  // Read before the first level is played: a store without the solved list
  // counts the levels below this one as solved.
  reachedAtStart_ = DynamicDataManager::Ins ? DynamicDataManager::Ins->CurLevel() : 1;
}

void PlayRecord::Update() {
  const GameplayManager* manager = GameplayManager::Ins;
  if (!manager || !manager->curLevel) return;
  unsavedSeconds_ += engine::Time::deltaTime;
  if (unsavedSeconds_ >= kSaveEverySeconds) SaveTime();
}

// A stored list wins, even an empty one. Without the key, the level reached at start stands in: 5
// gives 1 to 4.
std::set<int> PlayRecord::SolvedLevels() const {
  if (engine::Prefs::HasKey(kSolvedKey)) {
    const std::string stored = engine::Prefs::GetString(kSolvedKey);
    std::set<int> levels = ParseLevels(stored);
    if (levels.empty() && !stored.empty())
      engine::Log::Error("PlayRecord: SolvedLevels \"" + stored.substr(0, 40) +
                         "\" names no level; counting none solved");
    return levels;
  }
  std::set<int> levels;
  for (int level = 1; level < std::min(reachedAtStart_, kMostLevels + 1); ++level) levels.insert(level);
  return levels;
}

void PlayRecord::NotePassed(int level, bool skipped) {
  engine::Prefs::Batch batch;
  if (skipped) {
    AddTo(kSkipsKey, 1);
  } else if (level >= 1 && level <= kMostLevels) {
    // Read before the key is first written, so levels assumed solved from the progress enter the
    // stored list too.
    std::set<int> levels = SolvedLevels();
    levels.insert(level);
    engine::Prefs::SetString(kSolvedKey, FormatLevels(levels));
  }
  SaveTime();
  batch.Commit();
}

void PlayRecord::CountHint() { AddTo(kHintsKey, 1); }

// Stores whole seconds and carries the fraction: 30.4 saves 30 and leaves 0.4, so frequent saves
// lose no time.
void PlayRecord::SaveTime() {
  const int whole = static_cast<int>(unsavedSeconds_);
  if (whole <= 0) return;
  unsavedSeconds_ -= whole;
  AddTo(kSecondsKey, whole);
}

void PlayRecord::Forget() {
  for (const char* key : {kSolvedKey, kHintsKey, kSkipsKey, kSecondsKey}) engine::Prefs::DeleteKey(key);
}

PlayRecord::Totals PlayRecord::Read() const {
  Totals t;
  t.levels = GameplayManager::Ins ? GameplayManager::Ins->LevelCount() : 0;
  // Solved levels above the current level count are left out, so solved cannot exceed levels.
  for (const int level : SolvedLevels())
    if (level <= t.levels) ++t.solved;
  t.hints = StoredCount(kHintsKey);
  t.skips = StoredCount(kSkipsKey);
  const long long seconds =
      static_cast<long long>(StoredCount(kSecondsKey)) + static_cast<int>(unsavedSeconds_);
  t.seconds = static_cast<int>(std::min<long long>(seconds, INT_MAX));
  return t;
}
