#include "game/core/GameplayManager.h"

#include <string>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/res/Resources.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/PlayRecord.h"
#include "game/services/sound/SoundManager.h"

namespace {

const bool kRegistered =
    engine::RegisterComponent<GameplayManager>("GameplayManager", {{"OpenRate", &GameplayManager::OpenRate}});

constexpr int kWinSfx = 3;
constexpr int kWinsPerRatePrompt = 4;
constexpr float kRatePromptDelay = 2.f;
constexpr const char* kRateKey = "IsRate";
constexpr const char* kVibrateKey = "VibrateOn";

std::string LevelPath(int level) { return "Levels/Level" + std::to_string(level); }

}  // namespace

const engine::Prefab* GameplayManager::LoadLevelTemplate(int level) const {
  if (level < 1) return nullptr;
  if (levelSource) return levelSource(level);
  // Exists first, so a number past the last level is quiet here and the
  // caller says what it does instead.
  if (!engine::Resources::Exists(LevelPath(level))) return nullptr;
  return engine::Resources::Load(LevelPath(level));
}

int GameplayManager::CountLevels(int upTo) const {
  int n = 0;
  if (levelSource) {
    while (n < upTo && levelSource(n + 1)) ++n;
    return n;
  }
  // The files are only looked up, not read: each level is parsed when it is
  // first played (a broken one is reported then, and by the level checker).
  while (n < upTo && engine::Resources::Exists(LevelPath(n + 1))) ++n;
  return n;
}

int GameplayManager::LevelCount() const {
  return DynamicDataManager::Ins ? DynamicDataManager::Ins->totalLevelNum : 0;
}

void GameplayManager::Awake() { Ins = this; }

void GameplayManager::OnDestroy() {
  if (Ins == this) Ins = nullptr;
}

void GameplayManager::Start() { IsVibrateOn = engine::Prefs::GetInt(kVibrateKey, 1) == 1; }

void GameplayManager::CreateLevel(int level) {
  // Load before tearing anything down: a number without a level keeps the
  // level being played, so there is always a live level.
  const engine::Prefab* prefab = LoadLevelTemplate(level);
  if (!prefab || !prefab->RootIs<BaseLevelController>()) {
    engine::Log::Error("GameplayManager.CreateLevel: level " + std::to_string(level) +
                       (prefab ? " has no level component at its root" : " does not exist") +
                       "; staying on level " + std::to_string(curLevelIndex));
    return;
  }

  if (BaseLevelController* old = curLevel.Get()) {
    // Hidden at once (no more hits or drawing this frame), freed at frame end.
    old->gameObject()->SetActive(false);
    engine::Destroy(old->gameObject());
  }
  curLevel.Reset();

  curLevelIndex = level;
  IsWin = false;
  attemptEnd_ = {};

  engine::Transform* parent = levelParent.Get();
  if (!parent)
    engine::Log::Error("GameplayManager.CreateLevel: no levelParent; the level goes to the scene root");
  engine::GameObject* go = engine::Resources::Instantiate(*prefab, parent);
  BaseLevelController* created = go ? go->GetComponent<BaseLevelController>() : nullptr;
  if (!created) {
    engine::Log::Error("GameplayManager.CreateLevel: level " + std::to_string(level) + " could not be built");
    return;
  }
  curLevel = created;
  // Sized for the window before anything reads its positions.
  if (LevelBuilt.HasSubscribers()) LevelBuilt.Raise(*created);
  created->OnLevelStart();

  if (LevelStarted.HasSubscribers())
    LevelStarted.Raise(*created);
  else
    engine::Log::Error("GameplayManager.CreateLevel: no tools listen; touches will not reach the level");

  engine::Analytics::LogEvent("start_level_" + std::to_string(level));
  if (LevelCreated.HasSubscribers()) LevelCreated.Raise(level);
}

void GameplayManager::NextLevel() {
  int next = curLevelIndex + 1;
  const int total = DynamicDataManager::Ins ? DynamicDataManager::Ins->totalLevelNum : 0;
  const bool wrapped = next > total;
  if (wrapped) next = 1;
  CreateLevel(next);
  if (wrapped && curLevelIndex == 1 && WrappedToFirst.HasSubscribers()) WrappedToFirst.Raise();
}

void GameplayManager::PreLevel() { CreateLevel(curLevelIndex - 1); }

void GameplayManager::GoToLevel(int level) { CreateLevel(level); }

void GameplayManager::ReplayLevel() { CreateLevel(curLevelIndex); }

void GameplayManager::CheckWin(const Verdict& verdict) {
  if (IsWin) return;
  BaseLevelController* level = curLevel.Get();
  if (!level) {
    engine::Log::Error("GameplayManager.CheckWin: no live level; the report is dropped");
    return;
  }
  // The verdict may come later (an animation's end). It counts only for the
  // level that was asked, and only while this manager lives.
  const engine::Handle<GameplayManager> self(this);
  const engine::Handle<BaseLevelController> asked(level);
  level->CheckWin(verdict, [self, asked](bool solved) {
    GameplayManager* manager = self.Get();
    if (!manager || !asked || !(manager->curLevel == asked)) return;
    manager->AfterCheck(solved);
  });
}

void GameplayManager::AfterCheck(bool solved) {
  if (solved) {
    if (IsWin) return;  // a second "solved" for the same level records nothing more
    IsWin = true;
    RecordWin();
    return;
  }
  if (engine::GameObject* hand = HintHand.Get()) {
    if (!hand->activeInHierarchy()) hand->SetActive(true);
  }
  Vibrate();
  if (Failed.HasSubscribers()) Failed.Raise();
}

void GameplayManager::RecordWin() {
  if (engine::Prefs::GetInt(kRateKey, 0) != 1) {
    ++playedLevel;
    if (playedLevel >= kWinsPerRatePrompt) {
      rateLock_.Take();
      playedLevel = 0;
      engine::Invoke(this, "OpenRate", kRatePromptDelay);
    }
  }
  // Stored first, then logged: the analytics line is written only once the
  // win is on disk, so a kill at any moment after that line finds it there.
  StoreProgress();
  engine::Analytics::LogEvent("win_level_" + std::to_string(curLevelIndex));
  AnnounceWin();
}

void GameplayManager::AnnounceWin() {
  if (SoundManager::Ins)
    SoundManager::Ins->PlaySFX(kWinSfx, false);
  else
    engine::Log::Error("GameplayManager: no SoundManager; the win is silent");
  if (LevelEnded.HasSubscribers()) LevelEnded.Raise();
  if (Win.HasSubscribers()) Win.Raise();
}

void GameplayManager::StoreProgress(bool skipped) {
  DynamicDataManager* data = DynamicDataManager::Ins;
  if (!data) {
    engine::Log::Error("GameplayManager: no DynamicDataManager; the win of level " +
                       std::to_string(curLevelIndex) + " is not stored");
    return;
  }
  // Both keys in one atomic save: never a new CurLevel with an old
  // CurPlayingLevel, whenever the game is killed.
  engine::Prefs::Batch batch;
  data->SetCurLevel(curLevelIndex + 1);
  data->SetCurPlayingLevel(curLevelIndex + 1);
  if (PlayRecord* record = PlayRecord::Ins) record->NotePassed(curLevelIndex, skipped);
  batch.Commit();
  engine::Log::Info("Progress saved: CurLevel " + std::to_string(data->CurLevel()) + ", CurPlayingLevel " +
                    std::to_string(data->CurPlayingLevel()));
}

void GameplayManager::CheatWin() {
  BaseLevelController* level = curLevel.Get();
  if (!level) {
    engine::Log::Error("GameplayManager.CheatWin: no live level");
    return;
  }
  level->OnLevelEnd();
  IsWin = true;
  // Not a player's win, so no analytics; stored before the presentation
  // like one, and logged once stored, so a kill after this line finds it
  // on disk.
  StoreProgress();
  engine::Log::Info("Developer panel: level " + std::to_string(curLevelIndex) + " won");
  AnnounceWin();
}

void GameplayManager::SkipLevel() {
  BaseLevelController* level = curLevel.Get();
  if (!level || IsWin) {
    engine::Log::Error("GameplayManager.SkipLevel: " +
                       std::string(level ? "the level is already won" : "no live level"));
    return;
  }
  IsWin = true;
  StoreProgress(true);
  engine::Analytics::LogEvent("skip_level_" + std::to_string(curLevelIndex));
  level->OnLevelEnd();
  AnnounceWin();
}

void GameplayManager::UpdateFillBar(const Verdict& verdict, bool HaveEffect) {
  if (!UpdateBar.HasSubscribers()) return;
  BaseLevelController* level = curLevel.Get();
  if (!level) {
    engine::Log::Error("GameplayManager.UpdateFillBar: no live level; the report is dropped");
    return;
  }
  UpdateBar.Raise(level->GetNumFillBar(verdict), HaveEffect);
}

void GameplayManager::ShowHint() {
  if (BaseLevelController* level = curLevel.Get())
    level->OnUseHint();
  else
    engine::Log::Error("GameplayManager.ShowHint: no live level");
}

void GameplayManager::OpenRate() {
  rateLock_.Release();
  if (!RateDue.HasSubscribers()) {
    engine::Log::Error("GameplayManager.OpenRate: no screen answers; the rate popup cannot open");
    return;
  }
  RateDue.Raise();
}

void GameplayManager::CancelRatePrompt() {
  engine::CancelInvoke(this, "OpenRate");
  rateLock_.Release();
}

void GameplayManager::Vibrate() {
  // A failed stroke may be reported by the tool and again by the level's
  // verdict in the same frame; the player feels one buzz.
  if (!IsVibrateOn || lastVibrateFrame == engine::Time::frameCount) return;
  lastVibrateFrame = engine::Time::frameCount;
  engine::Device::Vibrate();
}

bool GameplayManager::TurnOnOffVibrate() {
  IsVibrateOn = !IsVibrateOn;
  engine::Prefs::SetInt(kVibrateKey, IsVibrateOn ? 1 : 0);
  return IsVibrateOn;
}
