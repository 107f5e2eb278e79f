#include "game/screens/GameplayUIController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticle.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/PlayRecord.h"
#include "game/core/Strings.h"
#include "game/kinds/LevelKind.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/format/LevelFacts.h"
#include "game/screens/DevPanelController.h"
#include "game/screens/PictureFit.h"
#include "game/services/ads/AdController.h"
#include "game/services/sound/SoundManager.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"

namespace {

const bool kRegistered = engine::RegisterComponent<GameplayUIController>(
    "GameplayUIController", {{"WaitShowAds", &GameplayUIController::WaitShowAds},
                             {"TurnOffLose", &GameplayUIController::TurnOffLose},
                             {"HideFailMark", &GameplayUIController::HideFailMark},
                             {"HideNotice", &GameplayUIController::HideNotice},
                             {"OnSettingButtonClick", &GameplayUIController::OnSettingButtonClick},
                             {"OnNextButtonClick", &GameplayUIController::OnNextButtonClick},
                             {"OnPreLevelButtonClick", &GameplayUIController::OnPreLevelButtonClick},
                             {"OnReplayLevelButtonClick", &GameplayUIController::OnReplayLevelButtonClick},
                             {"OnGoToLevelButtonClick", &GameplayUIController::OnGoToLevelButtonClick},
                             {"OnWinLevelButtonClick", &GameplayUIController::OnWinLevelButtonClick},
                             {"OnHintButtonClick", &GameplayUIController::OnHintButtonClick},
                             {"OnLevelSelectButtonClick", &GameplayUIController::OnLevelSelectButtonClick}});

constexpr const char* kFillBarTween = "FillBarUpdate";
constexpr float kMarkPopSeconds = 0.6f;
constexpr float kWinPresentationSeconds = 2.f;
// The player looks at the solved picture this long after its solve
// animation ends before an ad or the next level takes the screen.
constexpr float kRevealLookSeconds = 1.5f;
// A solve animation that never ends (broken data) holds nothing back longer.
constexpr float kRevealLongestSeconds = 10.f;
// The clip every level kind plays once when its riddle is solved.
constexpr const char* kSolveClip = "solve";
constexpr const char* kEndClip = "end";
constexpr float kLoseHideLead = 0.8f;
// A failed attempt's mark: pops in quickly, stays long enough to read its
// cue, and goes again.
constexpr float kFailMarkPopSeconds = 0.25f;
constexpr float kFailMarkSeconds = 1.6f;
// Canvas units between the mark and its cue box.
constexpr float kFailCueGap = 6;
// The least scale of a game over's big mark, in a picture with little room.
constexpr float kGameOverMarkLeast = 0.5f;
// Canvas units a reaction line's badge reaches down over its box's edge.
constexpr float kReactionMarkDip = 12;
constexpr int kNextPressesPerHintHand = 4;
constexpr float kNoticeSeconds = 2.5f;

// Switches the whole object that carries the component. An unset handle is ignored, so callers
// need no check of their own.
template <class T>
void SetShown(const engine::Handle<T>& h, bool shown) {
  if (T* c = h.Get()) c->gameObject()->SetActive(shown);
}

void SetShown(const engine::Handle<engine::GameObject>& h, bool shown) {
  if (engine::GameObject* g = h.Get()) g->SetActive(shown);
}

// The box a text sits in (its parent), or the text itself without one.
engine::GameObject* BoxOf(const engine::Text& text) {
  engine::Transform* box = text.transform()->parent();
  return box ? box->gameObject() : text.gameObject();
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The centre of a box of half size `half` held at `at`, moved the least so
// the box lies inside `room` (centred in it along a side it cannot fit).
engine::Vector2 KeepInside(engine::Vector2 at, engine::Vector2 half, const engine::Rect& room) {
  const auto clamp = [](float v, float lo, float hi) {
    return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
  };
  return {clamp(at.x, room.x + half.x, room.x + room.width - half.x),
          clamp(at.y, room.y + half.y, room.y + room.height - half.y)};
}

// Takes null, since no emoji effect has been picked before the first win.
void StopAndClear(engine::UIParticle* effect) {
  if (!effect) return;
  effect->Stop();
  effect->Clear();
}

// The number typed for the go-to control, when it is a whole decimal number.
bool ParseLevel(const std::string& text, int& level) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin == end) return false;
  const auto [ptr, ec] = std::from_chars(begin, end, level);
  // Both tests are needed. For "12a" from_chars succeeds with 12 but stops at the letter, so ptr
  // is not end; a number too big for int sets ec. A minus sign parses, so "-3" passes here and the
  // caller must check the range. After a false return level may still have been written.
  return ec == std::errc() && ptr == end;
}

}  // namespace

void GameplayUIController::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("LevelText", LevelText);
  v.Field("LevelCommentText", LevelCommentText);
  v.Field("SettingButton", SettingButton);
  v.Field("HintButton", HintButton);
  v.Field("NextButton", NextButton);
  v.Field("GameTypeBg", GameTypeBg);
  v.Field("CheckIcon", CheckIcon);
  v.Field("LoseIcon", LoseIcon);
  v.Field("LevelParent", LevelParent);
  v.Field("WinEffect", WinEffect);
  v.Field("EmojiEffect", EmojiEffect);
  v.Field("TutorialHand", TutorialHand);
  v.Field("HintHand", HintHand);
  v.Field("FillBar", FillBar);
  v.Field("FillNumText", FillNumText);
  v.Field("LevelInput", LevelInput);
  v.Field("Notice", Notice);
  v.Field("FailMark", FailMark);
  v.Field("FailCue", FailCue);
  v.Field("ReactionMark", ReactionMark);
}

// Null until a win has picked an effect.
engine::UIParticle* GameplayUIController::currentEmojiEffect() const { return curEmojiEffect.Get(); }

void GameplayUIController::Awake() { Ins = this; }

void GameplayUIController::OnDestroy() {
  // Only the current holder clears Ins; a newer screen that has already taken it keeps it when the
  // old one is destroyed.
  if (Ins == this) Ins = nullptr;
}

void GameplayUIController::Init(const InitParams& initParams) {
  SetShown(CheckIcon, false);
  SetShown(LoseIcon, false);
  SetShown(HintButton, true);
  SetShown(NextButton, false);

  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) {
    engine::Log::Error("GameplayUIController.Init: no GameplayManager; no level to show");
    return;
  }
  manager->levelParent = LevelParent;

  int level = 1;
  const int* given = initParams.empty() ? nullptr : std::any_cast<int>(&initParams[0]);
  if (given)
    level = *given;
  else
    engine::Log::Error("GameplayUIController.Init: element 0 is not a level number; opening level 1");

  ResetBar();
  ReturnTutorialHand();
  manager->CreateLevel(level);
  if (!manager->curLevel && level != 1) manager->CreateLevel(1);
  UpdateLevelUI();
  StopEffects();
  SetShown(HintHand, false);
  HideTutorialHand();
  StartTutorial();
}

void GameplayUIController::Start() {
  const auto listen = [this](const engine::Handle<engine::Button>& button,
                             void (GameplayUIController::*handler)()) {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
  };
  listen(SettingButton, &GameplayUIController::OnSettingButtonClick);
  listen(HintButton, &GameplayUIController::OnHintButtonClick);
  listen(NextButton, &GameplayUIController::OnNextButtonClick);

  if (GameplayManager* manager = GameplayManager::Ins) {
    manager->Win.Subscribe(this, [this] { OnWin(); });
    manager->Lose.Subscribe(this, [this](float showTime) { OnLose(showTime); });
    manager->UpdateBar.Subscribe(this, [this](float num, bool HaveEffect) { UpdateBar(num, HaveEffect); });
    manager->HintHand = HintHand;
    manager->LevelCreated.Subscribe(this, [this](int) { OnLevelCreated(); });
    manager->WrappedToFirst.Subscribe(this, [this] { wrappedToFirst = true; });
    manager->Failed.Subscribe(this, [this] { FlashLoseMark(); });
  } else {
    engine::Log::Error("GameplayUIController.Start: no GameplayManager; wins and progress will not show");
  }

  Strings::Changed().Subscribe(this, [this] { UpdateLevelUI(); });

  TutorialController* hand = TutorialHand.Get();
  if (PlayerController::Ins && hand) {
    PlayerController::Ins->PauseTutorial.Subscribe(hand, [hand] { hand->PauseTutorial(); });
    PlayerController::Ins->ResumeTutorial.Subscribe(hand, [hand] { hand->ResumeTutorial(); });
  }
}

void GameplayUIController::UpdateLevelUI() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;
  if (engine::Text* t = LevelText.Get())
    t->text = Strings::Format("level.title", {std::to_string(manager->curLevelIndex)}, "LEVEL {0}");

  // The level's kind names its background among GameTypeBg.
  const BaseLevelController* live = manager->curLevel.Get();
  const LevelKind* kind = live ? LevelKinds::For(*live) : nullptr;
  const std::string background = kind ? kind->background : std::string();
  bool shown = false;
  for (const auto& bg : GameTypeBg) {
    const bool mine = !background.empty() && bg && bg->gameObject()->name == background;
    SetShown(bg, mine && !shown);
    shown = shown || mine;
  }
  if (kind && !shown)
    engine::Log::Error("GameplayUIController: no background \"" + background + "\" for a " +
                       live->TypeName());

  if (engine::Text* t = LevelCommentText.Get()) {
    BaseLevelController* level = manager->curLevel.Get();
    t->text = level ? LevelQuestionText(*level, manager->curLevelIndex) : std::string();
  }
}

std::string GameplayUIController::FillText(float num) {
  // nearbyint rounds halves to the even neighbour: 12.5 -> 12, 13.5 -> 14.
  const double percent = std::nearbyint(static_cast<double>(num) * 100.0);
  // The cast to a whole number keeps the decimals away: to_string on the double would print
  // "12.000000".
  return std::to_string(static_cast<long long>(percent)) + "%";
}

void GameplayUIController::ResetBar() {
  // A fill still running would write over the zero at its next step.
  engine::Tweens::Kill(kFillBarTween);
  if (engine::Image* bar = FillBar.Get()) bar->fillAmount = 0;
  if (engine::Text* t = FillNumText.Get()) t->text = "0%";
}

void GameplayUIController::StopEffects() {
  StopAndClear(WinEffect.Get());
  StopAndClear(curEmojiEffect.Get());
}

void GameplayUIController::HideTutorialHand() {
  if (TutorialController* hand = TutorialHand.Get()) hand->gameObject()->SetActive(false);
}

// A tutorial may have moved the hand elsewhere (under the level); it belongs here.
void GameplayUIController::ReturnTutorialHand() {
  TutorialController* hand = TutorialHand.Get();
  if (hand && hand->transform()->parent() != transform()) hand->transform()->SetParent(transform(), false);
}

void GameplayUIController::ClearWinMarks() {
  SetShown(CheckIcon, false);
  SetShown(LoseIcon, false);
  HideFailMark();
  if (engine::Image* check = CheckIcon.Get()) engine::Tweens::KillTarget(check->transform());
  SetShown(HintButton, true);
  SetShown(NextButton, false);
}

void GameplayUIController::StartTutorial() {
  GameplayManager* manager = GameplayManager::Ins;
  BaseLevelController* current = manager ? manager->curLevel.Get() : nullptr;
  TutorialController* hand = TutorialHand.Get();
  if (!current || !hand) return;

  if (current->hintLesson) {
    PointAtHintButton(*hand);
    return;
  }
  if (!current->tutorial) return;
  SetShown(HintButton, false);
  current->OnUseHint();
  hand->gameObject()->SetActive(true);
  hand->PlayForLevel(current);
  if (engine::Accessibility::reducedMotion) hand->HoldStill();
}

void GameplayUIController::PointAtHintButton(TutorialController& hand) {
  hand.gameObject()->SetActive(true);
  engine::Button* hint = HintButton.Get();
  hand.PlayHintTutorial(hint ? hint->transform() : nullptr);
  if (engine::Accessibility::reducedMotion) hand.HoldStill();
}

// Whatever path made the new level (a button, the developer panel, a test),
// it opens as a level opens: no marks, the hint button back, the bar empty,
// and no win presentation of the level before still to come.
void GameplayUIController::OnLevelCreated() {
  if (revealRoutine_ != 0) {
    StopRevealWatch();
    // A rate prompt on its way keeps its own hold until it opens.
    winLock_.Release();
  }
  engine::CancelInvoke(this, "TurnOffLose");
  engine::CancelInvoke(this, "HideFailMark");
  ClearWinMarks();
  ResetBar();
  StopEffects();
  SetShown(HintHand, false);
  lessonHandAway_ = false;  // the new level starts its own lesson
  HideNotice();
  UpdateLevelUI();
}

void GameplayUIController::FinishLevelChange(bool countHintHand) {
  UpdateLevelUI();
  StopEffects();
  HideTutorialHand();
  if (countHintHand) {
    ++numLevelPlayShowHand;
    if (numLevelPlayShowHand >= kNextPressesPerHintHand) {
      SetShown(HintHand, true);
      numLevelPlayShowHand = 0;
    } else {
      SetShown(HintHand, false);
    }
  }
  // A player who has solved every riddle needs no lesson on the way round again.
  if (!wrappedToFirst) StartTutorial();
  wrappedToFirst = false;
}

void GameplayUIController::OnSettingButtonClick() {
  if (IsAnimRuning) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  if (CanvasManager::Ins) CanvasManager::Ins->OpenUI(UIConfig::Setting, {1}, UIConfig::kTopIndex);
}

void GameplayUIController::OnNextButtonClick() {
  if (IsAnimRuning) return;
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  // After the last riddle the finale sums the game up; its "Play again"
  // comes back here through PlayAgain.
  // Without its screen, on to level 1 as before.
  if (CanvasManager* screens = CanvasManager::Ins;
      screens && manager->IsWin && manager->curLevelIndex >= manager->LevelCount()) {
    screens->OpenUI(UIConfig::Finale, {}, UIConfig::kTopIndex);
    const BaseUIMenu* finale = screens->GetLoadedUI(UIConfig::Finale);
    if (finale && finale->gameObject()->activeInHierarchy()) return;
  }
  GoToNextLevel();
}

void GameplayUIController::PlayAgain() {
  if (IsAnimRuning || !GameplayManager::Ins) return;
  GoToNextLevel();
}

void GameplayUIController::GoToNextLevel() {
  GameplayManager* manager = GameplayManager::Ins;
  ReturnTutorialHand();
  manager->NextLevel();
  ClearWinMarks();
  ResetBar();
  FinishLevelChange(true);
}

// Does not test IsAnimRuning, so it also works during a win presentation; OnLevelCreated then
// calls off the pending WaitShowAds.
void GameplayUIController::OnPreLevelButtonClick() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;
  ReturnTutorialHand();
  // Kept to tell afterwards whether PreLevel really changed the level.
  const engine::Handle<BaseLevelController> before = manager->curLevel;
  manager->PreLevel();
  if (manager->curLevel == before) return;  // no level before this one: nothing changes
  ClearWinMarks();
  FinishLevelChange(false);
}

void GameplayUIController::OnReplayLevelButtonClick() {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;
  ReturnTutorialHand();
  manager->ReplayLevel();
  ClearWinMarks();
  // The level's tutorial plays again on a replay, but the replay does not count towards the hint
  // hand.
  FinishLevelChange(false);
}

void GameplayUIController::OnGoToLevelButtonClick() {
  if (IsAnimRuning) return;
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;
  engine::InputField* input = LevelInput.Get();
  const std::string typed = input ? input->text : std::string();
  // Without a DynamicDataManager the total is 0, so every typed number is turned down.
  const int total = DynamicDataManager::Ins ? DynamicDataManager::Ins->totalLevelNum : 0;
  int level = 0;
  if (!ParseLevel(typed, level) || level < 1 || level > total) {
    engine::Log::Error("GameplayUIController: go to \"" + typed + "\" is not a level number from 1 to " +
                       std::to_string(total) + "; staying on level " +
                       std::to_string(manager->curLevelIndex));
    // The developer panel, where there is one, gets the reason too. With 40 levels, typing 0
    // gives: "0" is not a level: type a number from 1 to 40. An empty field begins with "No
    // number" instead.
    if (auto* dev = gameObject()->GetComponentInChildren<DevPanelController>(true))
      dev->ShowMessage((typed.empty() ? std::string("No number") : "\"" + typed + "\" is not a level") +
                       ": type a number from 1 to " + std::to_string(total));
    return;
  }
  PlayLevel(level);
}

// Returns false, with nothing changed, when there is no manager or no such level. It does not test
// IsAnimRuning; OnGoToLevelButtonClick does that before calling it.
bool GameplayUIController::PlayLevel(int level) {
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return false;
  const int total = manager->LevelCount();
  if (level < 1 || level > total) {
    engine::Log::Error("GameplayUIController.PlayLevel: no level " + std::to_string(level) +
                       " (levels 1 to " + std::to_string(total) + ")");
    return false;
  }
  ReturnTutorialHand();
  // FinishLevelChange(false) does not touch the hint hand, so it is hidden here.
  SetShown(HintHand, false);
  manager->GoToLevel(level);
  ClearWinMarks();
  ResetBar();
  FinishLevelChange(false);
  return true;
}

void GameplayUIController::OnLevelSelectButtonClick() {
  if (IsAnimRuning) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  if (CanvasManager::Ins) CanvasManager::Ins->OpenUI(UIConfig::LevelSelect, {}, UIConfig::kTopIndex);
}

void GameplayUIController::OnWinLevelButtonClick() {
  if (GameplayManager::Ins) GameplayManager::Ins->CheatWin();
}

void GameplayUIController::OnHintButtonClick() {
  if (IsAnimRuning) return;
  GameplayManager* manager = GameplayManager::Ins;
  BaseLevelController* level = manager ? manager->curLevel.Get() : nullptr;
  if (!level) return;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  if (level->hintLesson) {
    if (TutorialController* hand = TutorialHand.Get()) hand->StopTutorial();
    HideTutorialHand();
    SetShown(HintButton, false);
    level->OnUseHint();
    if (PlayRecord::Ins) PlayRecord::Ins->CountHint();
    return;
  }
  if (!AdController::Ins) {
    level->OnUseHint();
    if (PlayRecord::Ins) PlayRecord::Ins->CountHint();
    SetShown(HintButton, false);
    SetShown(HintHand, false);
    return;
  }
  // The hint is bought with a rewarded video; one closed early buys nothing
  // and the button stays for another try. Either way the player is told.
  const bool anyAd = AdController::AnyVideoReady();
  const engine::Handle<GameplayUIController> self(this);
  AdController::Ins->ShowRewardedVideo(
      "use_hint",
      [self] {
        if (self) self->GiveBoughtHint();
      },
      [self, anyAd] {
        if (!self) return;
        if (anyAd)
          self->ShowNotice("ui.hint.watch_to_end", "Watch to the end to get your hint");
        else
          self->ShowNotice("ui.no_video", "No video right now \u2014 try again in a moment");
      });
}

void GameplayUIController::ShowNotice(const std::string& key, const std::string& fallback) {
  engine::Text* text = Notice.Get();
  if (!text) {
    engine::Log::Error("GameplayUIController: no Notice text; \"" + fallback + "\" is not shown");
    return;
  }
  text->text = key.empty() ? fallback : Strings::Get(key, fallback);
  engine::Transform* box = text->transform()->parent();
  (box ? box->gameObject() : text->gameObject())->SetActive(true);
  text->gameObject()->SetActive(true);
  // The hint lesson's hand bobs just above the hint button, where the line
  // sits: it steps away while the line is up and comes back after.
  if (TutorialController* hand = TutorialHand.Get();
      hand && hand->gameObject()->activeSelf() && hand->IsTutorialOn() && OnHintLesson()) {
    HideTutorialHand();
    lessonHandAway_ = true;
  }
  engine::CancelInvoke(this, "HideNotice");
  engine::Invoke(this, "HideNotice", kNoticeSeconds);
}

void GameplayUIController::HideNotice() {
  engine::CancelInvoke(this, "HideNotice");
  if (lessonHandAway_) {
    lessonHandAway_ = false;
    // Only while the lesson is still on: a win or the hint press ends it.
    TutorialController* hand = TutorialHand.Get();
    if (hand && hand->IsTutorialOn() && OnHintLesson()) PointAtHintButton(*hand);
  }
  engine::Text* text = Notice.Get();
  if (!text) return;
  engine::Transform* box = text->transform()->parent();
  if (box && box != transform()) box->gameObject()->SetActive(false);
}

bool GameplayUIController::OnHintLesson() const {
  const BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  return level && level->hintLesson;
}

// Whatever level is in play when the video ends gets the hint.
void GameplayUIController::GiveBoughtHint() {
  BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  if (level) level->OnUseHint();
  if (level && PlayRecord::Ins) PlayRecord::Ins->CountHint();
  SetShown(HintButton, false);
  SetShown(HintHand, false);
  numLevelPlayShowHand = 0;
}

void GameplayUIController::OnWin() {
  if (!skipping_) {
    SetWinForNormalMode();
    return;
  }
  // A bought skip: no win mark and no confetti, only the solution playing.
  skipping_ = false;
  winLock_.Take();
  if (TutorialController* hand = TutorialHand.Get()) hand->StopTutorial();
  HideTutorialHand();
  SetShown(HintButton, false);
  SetShown(HintHand, false);
  // The video that bought the skip may still be closing: the solution plays
  // again from its start once the player can see it.
  StopRevealWatch();
  revealRoutine_ = engine::StartRoutine(
      this, [] { return !AdController::FullScreenShowing(); },
      [this] {
        ReplaySolve();
        StartRevealWatch(0.f);
        presentingSkip_ = true;
      });
}

void GameplayUIController::ReplaySolve() {
  const GameplayManager* manager = GameplayManager::Ins;
  const BaseLevelController* level = manager ? manager->curLevel.Get() : nullptr;
  if (!level) return;
  for (engine::CharacterAnimation* anim :
       level->gameObject()->GetComponentsInChildren<engine::CharacterAnimation>()) {
    const bool solving = anim->currentAnimation() == kSolveClip && !anim->isLooping();
    if (!solving && anim->currentAnimation() != kEndClip) continue;
    const engine::Handle<engine::CharacterAnimation> self(anim);
    anim->SetAnimation(0, kSolveClip, false, [self](const std::string& finished) {
      engine::CharacterAnimation* a = self.Get();
      if (a && finished == kSolveClip && a->HasAnimation(kEndClip)) a->SetAnimation(0, kEndClip, true);
    });
  }
}

bool GameplayUIController::RevealPlaying() const {
  const GameplayManager* manager = GameplayManager::Ins;
  const BaseLevelController* level = manager ? manager->curLevel.Get() : nullptr;
  if (!level) return false;
  for (const engine::CharacterAnimation* anim :
       level->gameObject()->GetComponentsInChildren<engine::CharacterAnimation>()) {
    if (anim->currentAnimation() == kSolveClip && !anim->isLooping() && !anim->IsComplete()) return true;
  }
  return false;
}

// Watches the reveal from the win on: the routine notes the frame the solve
// animation ends and lets the presentation go on once the player has had
// kRevealLookSeconds to look, and no sooner than minSeconds after the win.
void GameplayUIController::StartRevealWatch(float minSeconds) {
  StopRevealWatch();
  winAt_ = engine::Time::timeAsDouble;
  revealEndedAt_ = -1;
  revealRoutine_ = engine::StartRoutine(
      this,
      [this, minSeconds] {
        const double now = engine::Time::timeAsDouble;
        if (revealEndedAt_ < 0 && (!RevealPlaying() || now - winAt_ >= kRevealLongestSeconds))
          revealEndedAt_ = now;
        return revealEndedAt_ >= 0 && now - revealEndedAt_ >= kRevealLookSeconds - 1e-4 &&
               now - winAt_ >= minSeconds - 1e-4;
      },
      [this] {
        revealRoutine_ = 0;
        AfterReveal();
      });
}

void GameplayUIController::StopRevealWatch() {
  engine::StopRoutine(revealRoutine_);
  revealRoutine_ = 0;
  presentingSkip_ = false;
}

void GameplayUIController::AfterReveal() {
  if (!presentingSkip_) {
    WaitShowAds();
    return;
  }
  presentingSkip_ = false;
  winLock_.Release();
  OnNextButtonClick();
}

void GameplayUIController::SetWinForNormalMode() {
  winLock_.Take();
  if (TutorialController* hand = TutorialHand.Get()) hand->StopTutorial();
  HideTutorialHand();
  SetShown(CheckIcon, true);
  SetShown(LoseIcon, false);
  if (engine::Image* check = CheckIcon.Get()) {
    check->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(check->transform(), 1.f, kMarkPopSeconds).SetEase(engine::Ease::OutBack);
  }
  if (engine::UIParticle* burst = WinEffect.Get()) burst->Play();
  if (EmojiEffect.empty()) {
    engine::Log::Error("GameplayUIController: EmojiEffect is empty; no emoji burst");
  } else {
    const int pick = engine::Random::Range(0, static_cast<int>(EmojiEffect.size()));
    curEmojiEffect = EmojiEffect[pick];
    if (engine::UIParticle* emoji = curEmojiEffect.Get()) emoji->Play();
  }
  StartRevealWatch(kWinPresentationSeconds);
}

void GameplayUIController::WaitShowAds() {
  StopRevealWatch();
  if (AdController::Ins)
    AdController::Ins->ShowFull("win", GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 0);
  winLock_.Release();
  SetShown(NextButton, true);
  SetShown(HintButton, false);
}

void GameplayUIController::OnLose(float showTime) {
  if (TutorialController* hand = TutorialHand.Get()) hand->StopTutorial();
  HideTutorialHand();
  // The hint stays on offer: a wrong answer is when the player needs it.
  SetShown(NextButton, false);
  SetShown(CheckIcon, false);
  SetShown(LoseIcon, true);
  // One answer, not three: the big mark with the cue under it, and no small
  // mark where the item was let go. The cue stays while the game over shows.
  HideFailMark();
  engine::CancelInvoke(this, "HideFailMark");
  if (engine::Image* lose = LoseIcon.Get()) {
    ShowCue();
    gameOverCue_ = true;
    engine::Tweens::KillTarget(lose->transform());
    float scale = GameOverMarkScale(*lose);
    lose->transform()->SetLocalScale({scale, scale, 1});
    float covered = 0;
    engine::Vector2 at = GameOverMarkPlace(*lose, covered);
    // A mark that would still cover the scene takes its smallest size.
    if (covered > 0 && scale > kGameOverMarkLeast) {
      scale = kGameOverMarkLeast;
      lose->transform()->SetLocalScale({scale, scale, 1});
      at = GameOverMarkPlace(*lose, covered);
    }
    PlaceFailMark(*lose, at, true);
    lose->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(lose->transform(), scale, kMarkPopSeconds).SetEase(engine::Ease::OutBack);
    engine::Invoke(this, "HideFailMark", showTime);
  }
  engine::Invoke(this, "TurnOffLose", std::max(0.f, showTime - kLoseHideLead));
}

// The big mark shrinks, down to half its size, where the picture has no
// room for it with the cue under it.
float GameplayUIController::GameOverMarkScale(engine::Image& mark) const {
  const engine::Text* cue = FailCue.Get();
  const engine::GameObject* box = cue ? BoxOf(*cue) : nullptr;
  const engine::RectTransform* boxRect = box && box->activeSelf() ? box->rectTransform() : nullptr;
  const engine::RectTransform* markRect = mark.rectTransform();
  if (!markRect) return 1.f;
  mark.transform()->SetLocalScale({1, 1, 1});
  const float markHeight = markRect->WorldBounds().height;
  if (markHeight <= 0) return 1.f;
  const float cueHeight =
      boxRect ? boxRect->WorldBounds().height + kFailCueGap / engine::Screen::kUnitsPerWorldUnit : 0.f;
  return std::clamp((MarkRoom().height - cueHeight) / markHeight, kGameOverMarkLeast, 1.f);
}

engine::Vector2 GameplayUIController::GameOverMarkPlace(const engine::Image& mark, float& covered) const {
  covered = 0;
  const engine::Rect room = MarkRoom();
  const BaseLevelController* live = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  const engine::RectTransform* markRect = mark.rectTransform();
  if (!live || !markRect) return room.Center();
  std::vector<engine::Rect> scene = Payoff::Bounds(*live);
  for (const engine::GameObject* part : live->GameOverScene())
    if (engine::Rect r; Payoff::AreaOf(*part, r)) scene.push_back(r);
  const engine::Rect own = markRect->WorldBounds();
  engine::Vector2 block{own.width, own.height};
  if (const engine::Text* cue = FailCue.Get())
    if (const engine::GameObject* box = BoxOf(*cue); box->activeSelf() && box->rectTransform()) {
      const engine::Rect b = box->rectTransform()->WorldBounds();
      block = {std::max(block.x, b.width),
               block.y + kFailCueGap / engine::Screen::kUnitsPerWorldUnit + b.height};
    }
  const auto cover = [&](float y) {
    const engine::Rect at{room.Center().x - block.x / 2, y - block.y / 2, block.x, block.y};
    float area = 0;
    for (const engine::Rect& r : scene) {
      const engine::Rect both = Intersect(at, r);
      area += both.width * both.height;
    }
    return area;
  };
  // From the middle outwards, so that of two places covering alike the
  // nearer one wins.
  constexpr int kSteps = 8;
  const float reach = std::max(0.f, (room.height - block.y) / 2);
  float bestY = room.Center().y, least = cover(bestY);
  for (int i = 1; i <= kSteps && least > 0; ++i)
    for (const float side : {-1.f, 1.f}) {
      const float y = room.Center().y + side * reach * static_cast<float>(i) / kSteps;
      if (const float area = cover(y); area < least) least = area, bestY = y;
    }
  covered = least;
  return {room.Center().x, bestY};
}

void GameplayUIController::TurnOffLose() { SetShown(LoseIcon, false); }

void GameplayUIController::FlashLoseMark() {
  GameplayManager* manager = GameplayManager::Ins;
  const BaseLevelController* live = manager ? manager->curLevel.Get() : nullptr;
  // Every failure, a reaction too, points the player to the hint.
  SetShown(HintHand, true);
  // A game over has answered already, with its own mark and the cue.
  if (gameOverCue_) return;
  // A reaction of the level's own answers this attempt with its line; a
  // mark would cover it. With shape marks on, the line's box wears the
  // failure's shape.
  if (live && Reactions::Playing(*live)) {
    HideFailMark();
    ShowReactionMark();
    return;
  }
  engine::Image* mark = FailMark.Get();
  if (!mark) {
    engine::Log::Error("GameplayUIController: no FailMark; a failed attempt shows no mark");
    return;
  }
  ShowCue();
  SetShown(FailMark, true);
  std::optional<engine::Vector2> at;
  if (manager && manager->attemptEnd().placed) at = manager->attemptEnd().world;
  engine::Tweens::KillTarget(mark->transform());
  mark->transform()->SetLocalScale({1, 1, 1});
  PlaceFailMark(*mark, at, false);
  if (!engine::Accessibility::reducedMotion) {
    mark->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(mark->transform(), 1.f, kFailMarkPopSeconds).SetEase(engine::Ease::OutBack);
  }
  engine::CancelInvoke(this, "HideFailMark");
  engine::Invoke(this, "HideFailMark", kFailMarkSeconds);
}

void GameplayUIController::ShowReactionMark() {
  engine::Image* badge = ReactionMark.Get();
  engine::Text* line = Notice.Get();
  if (!badge || !line || !AccessibilitySettings::IsOn(AccessibilitySettings::Switch::ShapeMarks)) return;
  engine::GameObject* box = BoxOf(*line);
  const engine::RectTransform* boxRect = box->rectTransform();
  if (!box->activeInHierarchy() || !boxRect) return;
  SetShown(ReactionMark, true);
  // Sitting on the box's top left corner, clear of its line.
  const engine::Rect bounds = boxRect->WorldBounds();
  const engine::Rect own = badge->rectTransform()->WorldBounds();
  const float dip = kReactionMarkDip / engine::Screen::kUnitsPerWorldUnit;
  badge->transform()->SetPosition({bounds.x + own.width / 2, bounds.y + bounds.height + own.height / 2 - dip,
                                   badge->transform()->position().z});
  engine::CancelInvoke(this, "HideFailMark");
  engine::Invoke(this, "HideFailMark", kFailMarkSeconds);
}

void GameplayUIController::ShowCue() {
  engine::Text* cue = FailCue.Get();
  if (!cue) return;
  const BaseLevelController* live = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  cue->text = live ? LevelCueText(*live) : std::string();
  BoxOf(*cue)->SetActive(!cue->text.empty());
  cue->gameObject()->SetActive(true);
}

void GameplayUIController::HideFailMark() {
  gameOverCue_ = false;
  SetShown(FailMark, false);
  SetShown(ReactionMark, false);
  if (engine::Text* cue = FailCue.Get()) BoxOf(*cue)->SetActive(false);
}

// The picture card, within the space the question box and the bar leave it
// (a card taller than that space is not shown whole).
engine::Rect GameplayUIController::MarkRoom() const {
  engine::Rect room{}, card{};
  const bool haveRoom = PictureFit::Ins && PictureFit::Ins->Room(room);
  const BaseLevelController* live = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  if (live && LevelSpace::CardWorldRect(*live, card)) room = haveRoom ? Intersect(room, card) : card;
  if (room.width <= 0 || room.height <= 0) {
    if (const engine::RectTransform* area = transform()->gameObject()->rectTransform())
      room = area->WorldBounds();
  }
  return room;
}

void GameplayUIController::PlaceFailMark(engine::Image& mark, std::optional<engine::Vector2> ended,
                                         bool centreBlock) {
  engine::RectTransform* markRect = mark.rectTransform();
  if (!markRect) return;
  const engine::Rect room = MarkRoom();
  // Not known: the middle of the picture.
  const engine::Vector2 world = ended.value_or(room.Center());

  const engine::Rect markBounds = markRect->WorldBounds();
  const engine::Vector2 markHalf{markBounds.width / 2, markBounds.height / 2};
  engine::Text* cue = FailCue.Get();
  engine::GameObject* box = cue ? BoxOf(*cue) : nullptr;
  engine::RectTransform* boxRect = box && box->activeSelf() ? box->rectTransform() : nullptr;
  if (!boxRect) {
    const engine::Vector2 at = KeepInside(world, markHalf, room);
    markRect->SetPosition({at.x, at.y, markRect->position().z});
    return;
  }
  const engine::Rect boxBounds = boxRect->WorldBounds();
  const engine::Vector2 boxHalf{boxBounds.width / 2, boxBounds.height / 2};
  const float gap = kFailCueGap / engine::Screen::kUnitsPerWorldUnit;
  // The mark with its cue below it is one block, kept inside as a whole;
  // with no room below the place, the cue goes above the mark. A centred
  // block keeps the cue under the mark.
  const float below = markHalf.y + gap + 2 * boxHalf.y;
  const bool cueAbove = !centreBlock && world.y - below < room.y && world.y + below <= room.y + room.height;
  const float blockHalfY = markHalf.y + gap / 2 + boxHalf.y;
  const float markOffset = (cueAbove ? -1.f : 1.f) * (blockHalfY - markHalf.y);
  const engine::Vector2 blockAt =
      KeepInside(centreBlock ? world : engine::Vector2{world.x, world.y - markOffset},
                 {std::max(markHalf.x, boxHalf.x), blockHalfY}, room);
  const engine::Vector2 markAt = KeepInside({world.x, blockAt.y + markOffset}, markHalf, room);
  const engine::Vector2 boxAt =
      KeepInside({world.x, blockAt.y - (cueAbove ? -1.f : 1.f) * (blockHalfY - boxHalf.y)}, boxHalf, room);
  markRect->SetPosition({markAt.x, markAt.y, markRect->position().z});
  boxRect->SetPosition({boxAt.x, boxAt.y, boxRect->position().z});
}

void GameplayUIController::UpdateBar(float num, bool HaveEffect) {
  // Needed even when the value is set directly below, or the old fill would pull the bar back
  // towards its own target.
  engine::Tweens::Kill(kFillBarTween);
  engine::Image* bar = FillBar.Get();
  if (!bar) return;
  // The distance left also serves as the time in seconds: from 0.25 to 0.75 takes 0.5. It starts
  // from what the bar shows now, so a fill cut short goes on from there. A fall or no change gives
  // 0 or less and is set at once.
  const float duration = num - bar->fillAmount;
  if (!HaveEffect || duration <= 0) {
    bar->fillAmount = num;
    if (engine::Text* t = FillNumText.Get()) t->text = FillText(num);
    return;
  }
  // A rise over the whole bar takes one second.
  const engine::Handle<engine::Image> target(bar);
  const engine::Handle<engine::Text> label = FillNumText;
  // The label follows the bar's fill at each step, so the number climbs with it instead of jumping
  // to the end. Handles are captured because the bar or the label may be destroyed while the tween
  // runs.
  engine::FillTo(bar, num, duration).SetId(kFillBarTween).OnUpdate([target, label] {
    if (target && label) label->text = FillText(target->fillAmount);
  });
}
