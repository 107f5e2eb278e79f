#include "game/core/DynamicDataManager.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GameplayManager.h"
#include "game/core/PlayRecord.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DynamicDataManager>("DynamicDataManager");

constexpr const char* kCurLevelKey = "CurLevel";
constexpr const char* kCurPlayingLevelKey = "CurPlayingLevel";
// Far more than will ever ship; only bounds the count of level screens.
constexpr int kMostLevels = 10000;

}  // namespace

DynamicDataManager::LaunchOptions DynamicDataManager::launch;

void DynamicDataManager::Fields(engine::FieldVisitor& v) {
  v.Field("totalLevelNum", totalLevelNum);
  v.Field("isSetStartLevel", isSetStartLevel);
  v.Field("startLevel", startLevel);
}

void DynamicDataManager::Awake() {
  Ins = this;
  // The player's accessibility switches hold from the first screen on.
  AccessibilitySettings::Load();
}

void DynamicDataManager::OnDestroy() {
  if (Ins == this) Ins = nullptr;
}

void DynamicDataManager::SetCurLevel(int value) {
  if (value > totalLevelNum || value <= curLevel) return;
  curLevel = value;
  engine::Prefs::SetInt(kCurLevelKey, curLevel);
}

void DynamicDataManager::SetCurPlayingLevel(int value) {
  if (value > totalLevelNum) value = 1;
  curPlayingLevel = value;
  engine::Prefs::SetInt(kCurPlayingLevelKey, curPlayingLevel);
}

// The levels are the level screens that ship, Level1 on without a gap. A
// scene that still states a count must match them; when it does not, one
// error line, and the ones that are there are played, so no number leads
// nowhere.
void DynamicDataManager::CheckLevelCount() {
  if (!GameplayManager::Ins) {
    engine::Log::Error("DynamicDataManager: no GameplayManager; the level count is not checked");
    return;
  }
  const int found = GameplayManager::Ins->CountLevels(kMostLevels);
  if (totalLevelNum == 0 && found > 0) totalLevelNum = found;  // no count stated: the files decide
  if (found == totalLevelNum) return;
  if (found == 0) {
    engine::Log::Error("DynamicDataManager: no level screen loads (Levels/Level1 is missing); keeping " +
                       std::to_string(totalLevelNum) + " levels");
    return;
  }
  engine::Log::Error("DynamicDataManager: totalLevelNum is " + std::to_string(totalLevelNum) + " but " +
                     std::to_string(found) + " level screens load in sequence from 1; using " +
                     std::to_string(found));
  totalLevelNum = found;
}

void DynamicDataManager::ReadProgress() {
  // A level number that is not a whole number (a text, a fraction, a number
  // beyond any int) is not read as level 1 and then written over by the
  // next win: the file is kept aside first, and play goes on from the rest.
  std::string wrong;
  for (const char* key : {kCurLevelKey, kCurPlayingLevelKey}) {
    if (engine::Prefs::HoldsWholeNumber(key, 1, INT_MAX)) continue;
    wrong += std::string(wrong.empty() ? "" : ", ") + key + " " + engine::Prefs::StoredText(key);
  }
  if (!wrong.empty()) engine::Prefs::SetAside("holds " + wrong + ", not a level number");
  curLevel = engine::Prefs::GetInt(kCurLevelKey, 1);
  curPlayingLevel = engine::Prefs::GetInt(kCurPlayingLevelKey, -1);
  if (curPlayingLevel == -1) curPlayingLevel = curLevel;

  // A store written by a build with more levels, or edited by hand, may name
  // a level that does not exist: resume at one that does. The stored values
  // stay as they are until the next win writes them.
  if (totalLevelNum < 1) return;
  if (curLevel > totalLevelNum || curLevel < 1) {
    const int fixed = curLevel > totalLevelNum ? totalLevelNum : 1;
    if (wrong.empty())
      engine::Log::Error("DynamicDataManager: stored CurLevel " + std::to_string(curLevel) +
                         " is outside 1.." + std::to_string(totalLevelNum) + "; using " +
                         std::to_string(fixed));
    curLevel = fixed;
  }
  if (curPlayingLevel > totalLevelNum || curPlayingLevel < 1) {
    if (wrong.empty())
      engine::Log::Error("DynamicDataManager: stored CurPlayingLevel " + std::to_string(curPlayingLevel) +
                         " is outside 1.." + std::to_string(totalLevelNum) + "; resuming at 1");
    curPlayingLevel = 1;
  }
}

void DynamicDataManager::Start() {
  CheckLevelCount();
  if (launch.resetProgress) {
    engine::Log::Info("Progress reset: CurLevel, CurPlayingLevel and the play record cleared");
    engine::Prefs::DeleteKey(kCurLevelKey);
    engine::Prefs::DeleteKey(kCurPlayingLevelKey);
    PlayRecord::Forget();
  }
  if (isSetStartLevel) {
    SetCurLevel(startLevel);
    SetCurPlayingLevel(startLevel);
  }
  ReadProgress();
  if (launch.levelGiven && (launch.level < 1 || (totalLevelNum > 0 && launch.level > totalLevelNum))) {
    engine::Log::Error("DynamicDataManager: --level " + std::to_string(launch.level) + " is outside 1.." +
                       std::to_string(totalLevelNum) + "; resuming at " + std::to_string(curPlayingLevel));
  } else if (launch.levelGiven) {
    engine::Log::Info("Opening at level " + std::to_string(launch.level) + " (stored progress unchanged)");
    curPlayingLevel = launch.level;
  }
  IsLoaded = true;
  if (Loaded.HasSubscribers()) Loaded.Raise();
}
