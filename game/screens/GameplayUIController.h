#pragma once
// The gameplay screen ("Gameplay"): holds the level being played under
// LevelParent, shows its number, comment and a background for its kind,
// carries the settings, hint and next buttons and the level-navigation
// controls, starts the tutorial hand on the first levels, and answers the
// flow manager's Win, Lose and UpdateBar events. Opened once by the loading
// screen and never closed; reached through Ins.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "game/core/InputLock.h"
#include "game/ui/BaseUIMenu.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
class UIParticle;
}  // namespace engine
class TutorialController;

class GameplayUIController : public BaseUIMenu {
 public:
  static inline GameplayUIController* Ins = nullptr;
  // While set, the settings, hint, next and go-to buttons do nothing. Read
  // only: whoever needs it takes an InputLock and gives it back.
  static inline const InputLock::Flag IsAnimRuning{};

  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Text> LevelCommentText;
  engine::Handle<engine::Button> SettingButton;
  engine::Handle<engine::Button> HintButton;
  engine::Handle<engine::Button> NextButton;
  std::vector<engine::Handle<engine::Image>> GameTypeBg;  // one per background a kind names, by object name
  engine::Handle<engine::Image> CheckIcon;
  engine::Handle<engine::Image> LoseIcon;
  engine::Handle<engine::Transform> LevelParent;
  engine::Handle<engine::UIParticle> WinEffect;
  std::vector<engine::Handle<engine::UIParticle>> EmojiEffect;
  engine::Handle<TutorialController> TutorialHand;
  engine::Handle<engine::GameObject> HintHand;
  engine::Handle<engine::Image> FillBar;
  engine::Handle<engine::Text> FillNumText;
  engine::Handle<engine::InputField> LevelInput;
  // A short line above the bottom buttons ("No video right now ..."); its
  // parent is the box shown with it.
  engine::Handle<engine::Text> Notice;
  // A failed attempt's mark, put where the attempt ended, and the cue under
  // it (a Text whose parent is its box).
  engine::Handle<engine::Image> FailMark;
  engine::Handle<engine::Text> FailCue;
  // With shape marks on, a reaction's line wears this badge (the failure's
  // shape) on its box's corner.
  engine::Handle<engine::Image> ReactionMark;

  void Init(const InitParams& initParams) override;

  // Stand-in: the "Setting" popup is not built yet, so the screen manager
  // logs that it has no such screen and nothing opens.
  void OnSettingButtonClick();
  void OnNextButtonClick();
  // The finale's "Play again": on from the last level to level 1, as Next
  // would go, with the progress and the record kept.
  void PlayAgain();
  void OnPreLevelButtonClick();
  void OnReplayLevelButtonClick();
  void OnGoToLevelButtonClick();
  void OnWinLevelButtonClick();
  void OnHintButtonClick();
  // The level badge: opens the level select.
  void OnLevelSelectButtonClick();
  // Plays level `level` as the go-to control does (the level select's tiles).
  // False, with an error line, for a number without a level.
  bool PlayLevel(int level);

  void UpdateLevelUI();

  void OnWin();
  void SetWinForNormalMode();
  // Gives back the win presentation's hold on the buttons at once (a skip
  // moving on, the level checker); the presentation's end still comes.
  void EndWinPresentation() { winLock_.Release(); }
  // The interstitial (when the pacing lets one through) and the next button,
  // once the player has seen the reveal.
  void WaitShowAds();
  // The next win is a skip bought with a video: the level plays its solution
  // and solve animation, then the screen moves on to the next level by itself.
  void ExpectSkip() { skipping_ = true; }
  // True while the level's solve animation still plays; payoff objects the
  // level names will be waited for here as well.
  bool RevealPlaying() const;
  // True from the win until the interstitial and the next button came.
  bool winPresenting() const { return revealRoutine_ != 0; }
  // A game over (a wrong item on a move level): the big failure mark with
  // the level's cue under it, in the picture but clear of the game over's
  // own scene (GameOverMarkPlace), and no small mark; the mark goes a little
  // before the game over ends, the cue with the game over.
  void OnLose(float showTime);
  void TurnOffLose();
  // A failed attempt: the failure mark pops up where it ended, with the
  // level's cue, for a moment; nothing else changes. While one of the
  // level's reactions answers it, the reaction's line stands alone.
  void FlashLoseMark();
  void HideFailMark();
  void ShowReactionMark();
  void UpdateBar(float num, bool HaveEffect);
  // Shows the strings-table line `key` (fallback when it has none) for a
  // few seconds; a new one replaces the one shown. An empty key shows the
  // fallback as it is (a level's own line). On the hint lesson the lesson's
  // hand, which bobs where the line sits, steps away while it shows.
  void ShowNotice(const std::string& key, const std::string& fallback);
  void HideNotice();

  // The bar's text for a fill of num (0..1): "12%"; halves round to even.
  static std::string FillText(float num);

  int numLevelPlayShowHandCount() const { return numLevelPlayShowHand; }
  engine::UIParticle* currentEmojiEffect() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ResetBar();
  void StopEffects();
  void ClearWinMarks();
  void ReturnTutorialHand();
  bool OnHintLesson() const;
  void HideTutorialHand();
  void StartTutorial();
  // The hint lesson's hand, shown and pointing at the hint button.
  void PointAtHintButton(TutorialController& hand);
  void FinishLevelChange(bool countHintHand);
  void GoToNextLevel();
  void OnLevelCreated();
  void GiveBoughtHint();
  // The room failure marks keep to: the picture card, within the space
  // between the question and the bar; world units.
  engine::Rect MarkRoom() const;
  // Puts `mark` where the attempt ended (unknown: the middle of the
  // picture) and the cue box below it (above it when there is no room), both
  // inside MarkRoom(). With centreBlock, the mark and its cue together are
  // centred on that place instead.
  void PlaceFailMark(engine::Image& mark, std::optional<engine::Vector2> ended, bool centreBlock);
  // The cue box with the level's cue (its own, or its kind's).
  void ShowCue();
  float GameOverMarkScale(engine::Image& mark) const;
  // Where a game over's mark with its cue under it goes: the middle of the
  // picture, or the height there that covers least of the game over's own
  // scene and the level's payoff objects; `covered` is how much it still
  // covers there (world units squared).
  engine::Vector2 GameOverMarkPlace(const engine::Image& mark, float& covered) const;

  InputLock winLock_;           // held from a win until the next button shows
  bool wrappedToFirst = false;  // the last level's next press went back to 1
  void StartRevealWatch(float minSeconds);
  void StopRevealWatch();
  void AfterReveal();
  void ReplaySolve();

  bool skipping_ = false;
  bool gameOverCue_ = false;     // the cue box is a game over's, under the big mark
  bool lessonHandAway_ = false;  // the hint lesson's hand is hidden while a notice shows
  bool presentingSkip_ = false;
  uint64_t revealRoutine_ = 0;
  double winAt_ = 0;
  double revealEndedAt_ = -1;  // when the solve animation ended; -1 while it plays

  engine::Handle<engine::UIParticle> curEmojiEffect;
  int numLevelPlayShowHand = 0;
};
