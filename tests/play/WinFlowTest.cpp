#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/FinaleController.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/sound/SoundManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"
#include "tests/play/GameBoot.h"

namespace {

class WinFlow : public GameBoot {
 protected:
  void SetUp() override {
    GameBoot::SetUp();
    engine::Device::ClearRecords();
  }
  int AnalyticsCount(const std::string& event) const {
    std::ifstream in(folder + "/analytics.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos ||
          line.find("\"event\": \"" + event + "\"") != std::string::npos)
        ++n;
    return n;
  }
  // True when some pooled effect source is playing the win chime.
  static bool WinChimePlaying() {
    for (size_t i = 0; i < SoundManager::Ins->poolSize(); ++i) {
      engine::AudioSource* s = SoundManager::Ins->pooledSource(i);
      if (s && s->isPlaying() && s->clip.name() == "Sounds/win") return true;
    }
    return false;
  }
};

// The two progress keys land together in one save, and the win's analytics
// line comes straight after that save, before the win is shown: a kill at
// any moment after the line finds the win stored whole.
TEST_F(WinFlow, AWinIsStoredWholeInOneSaveBeforeItIsLogged) {
  BootToGameplay();
  const int savesBefore = engine::Prefs::SavesWritten();
  nlohmann::json onDiskAtWin;
  GameplayManager::Ins->Win.Subscribe([&] {
    std::ifstream in(folder + "/prefs.json");
    onDiskAtWin = nlohmann::json::parse(in, nullptr, false);
  });
  engine::Log::StartCapture();
  Solve();
  EXPECT_EQ(engine::Prefs::SavesWritten(), savesBefore + 1);
  ASSERT_TRUE(onDiskAtWin.is_object());
  EXPECT_EQ(onDiskAtWin.value("CurLevel", 0), 2);
  EXPECT_EQ(onDiskAtWin.value("CurPlayingLevel", 0), 2);
  const std::vector<engine::LogLine>& lines = engine::Log::Captured();
  const auto won = std::find_if(lines.begin(), lines.end(),
                                [](const engine::LogLine& l) { return l.text == "Analytics: win_level_1"; });
  ASSERT_NE(won, lines.end());
  ASSERT_NE(won, lines.begin());
  EXPECT_EQ((won - 1)->text, "Progress saved: CurLevel 2, CurPlayingLevel 2");
}

TEST_F(WinFlow, AWinIsRecordedAndShownOnce) {
  BootToGameplay();
  int wins = 0;
  GameplayManager::Ins->Win.Subscribe([&] { ++wins; });
  Solve();
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(GameplayManager::Ins->IsWin);
  EXPECT_EQ(Level()->ends, 1);
  EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("CurPlayingLevel"), 2);
  EXPECT_EQ(AnalyticsCount("start_level_1"), 1);
  EXPECT_EQ(AnalyticsCount("win_level_1"), 1);
  EXPECT_TRUE(WinChimePlaying());

  EXPECT_TRUE(Shown("Marks/CheckIcon"));
  EXPECT_FALSE(Shown("Bottom/NextButton"));
  EXPECT_TRUE(GameplayUIController::IsAnimRuning);
  ASSERT_NE(GameplayUIController::Ins->currentEmojiEffect(), nullptr);

  // A late report reaches no level and counts nothing.
  Solve();
  EXPECT_EQ(Level()->checks, 1);
  EXPECT_EQ(wins, 1);

  StepSeconds(2.05f);
  EXPECT_FALSE(GameplayUIController::IsAnimRuning);
  EXPECT_TRUE(Shown("Bottom/NextButton"));
  EXPECT_FALSE(Shown("Bottom/HintButton"));
  EXPECT_TRUE(Shown("Marks/CheckIcon"));

  ASSERT_TRUE(Press("Bottom/NextButton"));
  EXPECT_EQ(LevelIndex(), 2);
  EXPECT_FALSE(Shown("Marks/CheckIcon"));
  EXPECT_EQ(AnalyticsCount("start_level_2"), 1);
}

TEST_F(WinFlow, WinningTheLastLevelResumesAtTheFirst) {
  engine::Prefs::SetInt("CurLevel", 12);
  engine::Prefs::SetInt("CurPlayingLevel", 12);
  BootToGameplay();
  ASSERT_EQ(LevelIndex(), 12);
  WinAndWait();
  EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), 12);
  EXPECT_EQ(engine::Prefs::GetInt("CurPlayingLevel"), 1);
  ASSERT_TRUE(Press("Bottom/NextButton"));  // the finale comes first
  StepSeconds(0.6f);
  EXPECT_EQ(LevelIndex(), 12);
  auto* finale = dynamic_cast<FinaleController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::Finale));
  ASSERT_TRUE(finale && finale->gameObject()->activeInHierarchy());
  ASSERT_TRUE(finale->PlayAgainButton->Press());
  EXPECT_EQ(LevelIndex(), 1);
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL 1");
}

// Every fourth win of a run asks for a rating two seconds later, until the
// player has been to the store page once.
TEST_F(WinFlow, RatePromptComesEveryFourthWinUntilRated) {
  for (const bool rated : {false, true}) {
    SCOPED_TRACE(rated ? "rated" : "not rated");
    TearDown();
    SetUp();
    if (rated) engine::Prefs::SetInt("IsRate", 1);
    BootToGameplay();
    std::string prompts;
    for (int win = 1; win <= 8; ++win) {
      Solve();
      prompts += engine::IsInvoking(GameplayManager::Ins, "OpenRate") ? 'R' : '.';
      StepSeconds(2.05f);
      EXPECT_FALSE(GameplayUIController::IsAnimRuning);
      ASSERT_TRUE(Press("Bottom/NextButton"));
    }
    EXPECT_EQ(prompts, rated ? "........" : "...R...R");
    EXPECT_EQ(GameplayManager::Ins->playedLevelCount(), 0);
  }
}

TEST_F(WinFlow, ButtonsRestDuringTheWinPresentation) {
  BootToGameplay();
  Solve();
  StepSeconds(1.f);
  GameplayUIController* screen = GameplayUIController::Ins;
  screen->OnNextButtonClick();
  screen->OnSettingButtonClick();
  screen->OnHintButtonClick();
  GoTo("5");
  EXPECT_EQ(LevelIndex(), 1);
  EXPECT_EQ(Level()->hints, 1);  // only the tutorial's hint of level 1
  EXPECT_EQ(CanvasManager::Ins->GetLoadedUI("Setting"), nullptr);
  EXPECT_EQ(engine::Log::CapturedErrors("Setting"), 0);

  StepSeconds(1.05f);
  GoTo("5");
  EXPECT_EQ(LevelIndex(), 5);
}

// Every failed verdict buzzes (a scan level gives none for a find short of
// its count, so nothing there buzzes but a real failure).
TEST_F(WinFlow, FailedCheckShowsTheHintHandAndBuzzes) {
  struct Case {
    int level;
    bool vibrateOn;
    int buzzes;
  };
  for (const Case c : {Case{5, true, 2}, Case{5, false, 0}, Case{10, true, 2}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.vibrateOn ? " vibrate on" : " vibrate off"));
    TearDown();
    SetUp();
    engine::Device::ClearRecords();
    engine::Prefs::SetInt("VibrateOn", c.vibrateOn ? 1 : 0);
    engine::Prefs::SetInt("CurPlayingLevel", c.level);
    BootToGameplay();
    ASSERT_EQ(LevelIndex(), c.level);
    EXPECT_EQ(GameplayManager::Ins->IsVibrateOn, c.vibrateOn);
    // The hand sits on the hint button, so it shows wherever the button does.
    engine::GameObject* hand = GameplayUIController::Ins->HintHand.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->activeSelf());
    Fail();
    EXPECT_TRUE(hand->activeSelf());
    Step();
    Fail();  // the hand is already up: it stays, and buzzes again
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(engine::Device::VibrateCount(), c.buzzes);
    EXPECT_FALSE(GameplayManager::Ins->IsWin);
  }
}

TEST_F(WinFlow, VibrationSwitchIsStored) {
  BootToGameplay();
  EXPECT_FALSE(GameplayManager::Ins->TurnOnOffVibrate());
  EXPECT_EQ(engine::Prefs::GetInt("VibrateOn"), 0);
  GameplayManager::Ins->Vibrate();
  EXPECT_EQ(engine::Device::VibrateCount(), 0);
  EXPECT_TRUE(GameplayManager::Ins->TurnOnOffVibrate());
  EXPECT_EQ(engine::Prefs::GetInt("VibrateOn"), 1);
}

// The developer's win control declares the level won again even after a
// real win: the chime and the Win event come again, the rate count does not.
TEST_F(WinFlow, DeclaredWinRepeatsTheAnnouncement) {
  BootToGameplay();
  int wins = 0;
  GameplayManager::Ins->Win.Subscribe([&] { ++wins; });
  Solve();
  for (size_t i = 0; i < SoundManager::Ins->poolSize(); ++i) SoundManager::Ins->pooledSource(i)->Stop();
  GameplayUIController::Ins->OnWinLevelButtonClick();
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(Level()->ends, 2);
  EXPECT_TRUE(WinChimePlaying());
  EXPECT_EQ(GameplayManager::Ins->playedLevelCount(), 1);
  EXPECT_EQ(AnalyticsCount("win_level_1"), 1);
}

}  // namespace
