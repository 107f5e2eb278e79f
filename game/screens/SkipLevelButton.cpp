/*
 * Counts the failures on the current level, shows a skip button once there are enough, and trades
 * a rewarded video for the skip. Events of GameplayManager change the count and call Refresh,
 * which works out the visibility afresh each time. A press sets asking_ and hands two callbacks to
 * AdController. The success callback leads to OnRewarded, which tells the screen to expect the
 * skip before the manager performs it.
 */
#include "game/screens/SkipLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/ads/AdController.h"
#include "game/services/sound/SoundManager.h"

namespace {
const bool kRegistered = engine::RegisterComponent<SkipLevelButton>(
    "SkipLevelButton", {{"OnSkipButtonClick", &SkipLevelButton::OnSkipButtonClick}});

constexpr const char* kPlacement = "skip_level";
}  // namespace

// Both limits must hold: level 5 with 2 failures is offered, while level 5 with 1 failure or level
// 4 with 9 is not.
bool SkipLevelButton::Offered(int level, int failures) {
  return level >= kFirstSkippableLevel && failures >= kFailuresBeforeSkip;
}

void SkipLevelButton::Fields(engine::FieldVisitor& v) { v.Field("SkipButton", SkipButton); }

void SkipLevelButton::Start() {
  if (engine::Button* b = SkipButton.Get()) {
    b->onClick.Subscribe(this, [this] { OnSkipButtonClick(); });
  } else {
    engine::Log::Error("SkipLevelButton: no SkipButton to show");
  }
  // Runs before the manager test so that the button is hidden even when Start gives up below.
  Refresh();
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) {
    engine::Log::Error("SkipLevelButton: no GameplayManager; the skip is never offered");
    return;
  }
  manager->LevelCreated.Subscribe(this, [this](int) {
    // Failures count per created level: back at 0, the Refresh below hides the button until enough
    // new ones arrive.
    failures_ = 0;
    asking_ = false;
    Refresh();
  });
  manager->Failed.Subscribe(this, [this] {
    ++failures_;
    Refresh();
  });
  manager->Win.Subscribe(this, [this] { Refresh(); });
}

void SkipLevelButton::Refresh() {
  engine::Button* button = SkipButton.Get();
  if (!button) return;
  const GameplayManager* manager = GameplayManager::Ins;
  const bool shown = manager && !manager->IsWin && Offered(manager->curLevelIndex, failures_);
  // SetActive is called only when the state differs, so repeated refreshes cause no needless
  // switching.
  if (button->gameObject()->activeSelf() != shown) button->gameObject()->SetActive(shown);
}

void SkipLevelButton::OnSkipButtonClick() {
  if (asking_ || GameplayUIController::IsAnimRuning) return;
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager || manager->IsWin) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  AdController* ads = AdController::Ins;
  if (!ads) {
    engine::Log::Info("SkipLevel: no ad facade; level " + std::to_string(manager->curLevelIndex) + " stays");
    return;
  }
  // Set before the request because the failure callback can run before ShowRewardedVideo returns.
  // Set afterwards, the flag would stay true and block later presses.
  asking_ = true;
  // Read before the request, since readiness may have changed by the time the failure callback
  // picks its notice.
  const bool anyAd = AdController::AnyVideoReady();
  // The callbacks hold a handle instead of `this`, because the button may be gone when the ad
  // ends; they test it before touching a member.
  const engine::Handle<SkipLevelButton> self(this);
  const int level = manager->curLevelIndex;
  ads->ShowRewardedVideo(
      kPlacement,
      [self, level] {
        if (!self) return;
        self->asking_ = false;
        // The reward counts only for the level it was asked on.
        if (GameplayManager::Ins && GameplayManager::Ins->curLevelIndex == level) self->OnRewarded();
      },
      [self, level, anyAd] {
        if (!self) return;
        self->asking_ = false;
        engine::Log::Info("SkipLevel: no video watched; level " + std::to_string(level) + " stays");
        if (GameplayUIController* screen = GameplayUIController::Ins) {
          if (anyAd)
            screen->ShowNotice("ui.skip.watch_to_end", "Watch to the end to skip this level");
          else
            screen->ShowNotice("ui.no_video", "No video right now \u2014 try again in a moment");
        }
      });
}

void SkipLevelButton::OnRewarded() {
  GameplayManager* manager = GameplayManager::Ins;
  // Tested again because time has passed since the press, and the level may have been won
  // meanwhile.
  if (!manager || manager->IsWin) return;
  // The screen shows the skipped level's solution and moves on by itself
  // once the player has seen it.
  GameplayUIController* screen = GameplayUIController::Ins;
  if (screen) screen->ExpectSkip();
  manager->SkipLevel();
  Refresh();
}
