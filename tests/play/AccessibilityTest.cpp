// The language and accessibility switches, played on the real gameplay
// screen: each is stored, and each shows on screen at once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/device/Device.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticle.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/AccessibilityPanel.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/LevelSelectController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/PopupAnimController.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

using Switch = AccessibilitySettings::Switch;

// Looks objects up by their path below the gameplay screen's own object, so "Bottom/HintButton"
// needs no prefix. Both helpers go through GameplayUIController::Ins, so a test has to boot before
// it calls them.
class Switches : public ToolsBoot {
 protected:
  engine::GameObject* Find(const std::string& path) const {
    return GameplayUIController::Ins->gameObject()->Find(path);
  }
  // Gives null both for a path that is not there and for an object without a T, so a caller
  // asserts on the result before using it.
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(Switches, LanguageSwitchesAtRunTimeAndIsStored) {
  // This test ends on level 99, so the boot and the level total both have to reach that far.
  BootToGameplay(99, [] { DynamicDataManager::Ins->totalLevelNum = 99; });
  GameplayManager::Ins->GoToLevel(5);
  Step();
  auto* hint = Get<engine::Text>("Bottom/HintButton/Label");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->DisplayText(), "HINT");
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL 5");
  EXPECT_EQ(GameplayUIController::Ins->LevelCommentText->text, "Riddle number 5");  // the level file's own

  // The level is not reopened after the switch: the label pointer fetched above and the texts
  // already on screen have one frame to change.
  ASSERT_TRUE(Strings::SetLanguage("es"));
  Step();
  EXPECT_EQ(hint->DisplayText(), "PISTA");
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "NIVEL 5");
  // A version-1 level without a Spanish question in the table keeps its own.
  EXPECT_EQ(GameplayUIController::Ins->LevelCommentText->text, "Riddle number 5");
  EXPECT_EQ(engine::Prefs::GetString("Language"), "es");

  // Level 99 has no Spanish question: its own text, and one line naming the key.
  GameplayManager::Ins->GoToLevel(99);
  Step(3);
  EXPECT_EQ(GameplayUIController::Ins->LevelCommentText->text, "Riddle number 99");
  // The question has been up for three frames by now, so a report made on every frame would push
  // this count above 1.
  EXPECT_EQ(engine::Log::CapturedErrors("\"level.99.question\""), 1);
}

TEST_F(Switches, TextShrinksToFitItsBoxAndGrowsWithLargerText) {
  BootToGameplay();
  engine::Text* comment = GameplayUIController::Ins->LevelCommentText.Get();
  ASSERT_NE(comment, nullptr);
  engine::Graphics* g = engine::Graphics::Current();
  ASSERT_NE(g, nullptr);

  comment->text = "Short";
  EXPECT_FLOAT_EQ(comment->FittedFontSize(), comment->fontSize);
  // The scale is written straight into the engine, not through AccessibilitySettings::Set, so this
  // tests the fitting alone and stores no preference. A text that fits simply grows: a font size
  // of 40 has to come out as 50.
  engine::Accessibility::textScale = AccessibilitySettings::kLargeTextScale;
  EXPECT_FLOAT_EQ(comment->FittedFontSize(), comment->fontSize * 1.25f);

  for (float scale : {1.f, 1.25f}) {
    engine::Accessibility::textScale = scale;
    comment->text =
        "¡Lleva al perro hasta su hueso, rodea los tres cactus, salta el río y no despiertes al gato!";
    const float size = comment->FittedFontSize();
    // The result must be strictly below the scaled size, which proves that this sentence is long
    // enough to need shrinking. Otherwise the height check below would say nothing about the
    // fitting.
    EXPECT_LT(size, comment->fontSize * scale) << scale;
    engine::TextStyle style = comment->Style();
    // Only the height grows with the scale. The width stays as it is, because it is also the width
    // at which MeasureText wraps. At 1.25 a box 100 high may hold 125 of text, plus the half unit
    // of tolerance below.
    const engine::Vector2 box{comment->rectTransform()->size().x, comment->rectTransform()->size().y * scale};
    const engine::Vector2 need = g->MeasureText(comment->text, style, box.x);
    EXPECT_LE(need.y, box.y + 0.5f) << scale;  // nothing is cut
  }
}

TEST_F(Switches, EachSwitchIsStoredAndApplied) {
  BootToGameplay();
  GameplayManager::Ins->GoToLevel(5);
  Step();

  // No frame is stepped between Set and the checks, so the stored value and the engine's scale
  // must both have changed by the time Set returns.
  AccessibilitySettings::Set(Switch::LargeText, true);
  EXPECT_EQ(engine::Prefs::GetInt("LargeText"), 1);
  EXPECT_FLOAT_EQ(engine::Accessibility::textScale, 1.25f);

  // Left-handed: the skip, hint and next buttons go to the left edge, the
  // skip outermost, and the badge's grid to the left of its number.
  const auto centreX = [this](const char* path) {
    return Find(path)->rectTransform()->WorldBounds().Center().x;
  };
  const float middle = Find("Top")->rectTransform()->WorldBounds().Center().x;
  // The right-handed positions are kept so that switching back can be compared with them, which
  // shows that the mirroring leaves no drift behind.
  const float hintRight = centreX("Bottom/HintButton");
  const float skipRight = centreX("Bottom/SkipSlot");
  // Together with the grid check below, this fixes the starting order. The reversed comparisons
  // after the switch therefore prove a move and not a layout that was already that way round.
  ASSERT_GT(skipRight, hintRight);
  ASSERT_GT(centreX("Top/LevelBadge/GridIcon"), centreX("Top/LevelBadge/LevelText"));
  AccessibilitySettings::Set(Switch::LeftHanded, true);
  EXPECT_EQ(engine::Prefs::GetInt("LeftHanded"), 1);
  for (const char* path : {"Bottom/HintButton", "Bottom/NextButton", "Bottom/SkipSlot"})
    EXPECT_LT(centreX(path), middle) << path;
  EXPECT_LT(centreX("Bottom/SkipSlot"), centreX("Bottom/HintButton"));
  // Centres alone do not prove which button is outermost when the widths differ. A skip slot from
  // 2 to 6 and a hint button from 1 to 11 have centres 4 and 6, yet the hint button reaches
  // further left.
  EXPECT_LT(Find("Bottom/SkipSlot")->rectTransform()->WorldBounds().x,
            Find("Bottom/HintButton")->rectTransform()->WorldBounds().x);
  EXPECT_LT(centreX("Top/LevelBadge/GridIcon"), centreX("Top/LevelBadge/LevelText"));
  AccessibilitySettings::Set(Switch::LeftHanded, false);
  EXPECT_FLOAT_EQ(centreX("Bottom/HintButton"), hintRight);
  EXPECT_FLOAT_EQ(centreX("Bottom/SkipSlot"), skipRight);

  // Shape marks: the lose mark is a diamond, not only a red circle.
  auto* lose = GameplayUIController::Ins->LoseIcon.Get();
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(lose->sprite, "ui/fail");
  AccessibilitySettings::Set(Switch::ShapeMarks, true);
  EXPECT_EQ(engine::Prefs::GetInt("ShapeMarks"), 1);
  // Calls the screen's loss handler directly, so the mark is tested without playing a failed
  // attempt.
  GameplayUIController::Ins->OnLose(2);
  Step();
  EXPECT_EQ(lose->sprite, "ui/fail_shape");
  EXPECT_NE(lose->sprite, GameplayUIController::Ins->CheckIcon->sprite);
}

// Shape marks speak through shapes wherever colour alone would: the failure
// mark where an attempt ended is the diamond, a reaction's line wears the
// diamond badge, the bar's fill carries chevrons, a solved tile's tick is
// the bold outlined one and a skipped tile's mark the outlined square. Switched off, the colour pictures come
// back.
TEST_F(Switches, ShapeMarksMarkTheFailureTheReactionTheBarAndTheSolvedTiles) {
  BootToLevel(1);
  DynamicDataManager::Ins->SetCurLevel(9);  // levels 1 to 7 solved, 8 skipped
  // Level 8 counts as skipped because it lies below the current level 9 but outside the solved
  // range 1-7. Tiles 1 and 8 are checked below for one mark of each kind.
  engine::Prefs::SetString("SolvedLevels", "1-7");
  int withReaction = 0;
  // Searches for the level instead of naming it, so the test does not depend on the order of the
  // levels. Each candidate has to be opened, as its reactions are looked up from the live level.
  // The search ends at the first match, and 0 means there was none.
  for (int n = 1; n <= GameplayManager::Ins->CountLevels(200) && !withReaction; ++n) {
    GoToLevel(n);
    const LevelReactions* reactions = Reactions::Of(*Level());
    if (reactions && !reactions->reactions.empty() && !Level()->tutorial) withReaction = n;
  }
  ASSERT_GT(withReaction, 0) << "no shipped level has a reaction";
  int drawLevel = 0;
  for (int n = 1; n <= GameplayManager::Ins->CountLevels(200) && !drawLevel; ++n)
    if (const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
        prefab && prefab->rootComponentType() == "DrawLevelController") {
      GoToLevel(n);
      if (!Level()->tutorial && !Level()->hintLesson) drawLevel = n;
    }
  ASSERT_GT(drawLevel, 0);
  const GameplayUIController& screen = *GameplayUIController::Ins;
  auto* fill = screen.FillBar.Get();
  ASSERT_NE(fill, nullptr);

  // On comes before off on purpose: the second pass uses the same screen, so it proves that the
  // plain pictures return and not just that they were there at the start.
  for (const bool shapes : {true, false}) {
    SCOPED_TRACE(shapes ? "shape marks on" : "shape marks off");
    AccessibilitySettings::Set(Switch::ShapeMarks, shapes);
    GoToLevel(drawLevel);
    const auto solution = LevelChecker::SolutionOf(*Level());
    // The first wrong gesture for this level makes the attempt fail, which is what brings up the
    // failure mark.
    ASSERT_TRUE(levelcheck::PlayGesture(LevelChecker::WrongGesturesOf(*Level(), solution).front()));
    ASSERT_TRUE(screen.FailMark->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen.FailMark->sprite, shapes ? "ui/fail_shape" : "ui/fail");
    EXPECT_EQ(fill->sprite, shapes ? "ui/bar_fill_shape" : "ui/bar_fill");

    GoToLevel(withReaction);
    ASSERT_TRUE(PlayReaction(*Level(), 0));
    Step();
    EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy()) << "the reaction is not covered";
    ASSERT_TRUE(screen.Notice->gameObject()->activeInHierarchy());
    // The notice line appears in both passes, and only its badge depends on the switch.
    EXPECT_EQ(screen.ReactionMark->gameObject()->activeInHierarchy(), shapes);
    if (shapes) {
      // On the line's box, not over the picture.
      const engine::Rect box =
          screen.Notice->transform()->parent()->gameObject()->rectTransform()->WorldBounds();
      const engine::Vector2 badge = screen.ReactionMark->rectTransform()->WorldBounds().Center();
      // The badge's left edge is flush with the box's: with the box at x 2 and a badge 1 wide, the
      // centre is expected at 2.5.
      EXPECT_NEAR(badge.x, box.x + screen.ReactionMark->rectTransform()->WorldBounds().width / 2, 1e-3f);
      EXPECT_GT(badge.y, box.y + box.height);
      EXPECT_EQ(screen.ReactionMark->sprite, "ui/fail_shape");
    }

    CanvasManager::Ins->OpenUI(UIConfig::LevelSelect, {}, UIConfig::kTopIndex);
    StepSeconds(0.6f);
    auto* select =
        dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
    ASSERT_NE(select, nullptr);
    engine::GameObject* tick = select->Tile(1)->gameObject()->Find("Solved");
    ASSERT_TRUE(tick && tick->activeSelf());
    EXPECT_EQ(tick->GetComponent<engine::Image>()->sprite, shapes ? "ui/check_shape" : "ui/check");
    engine::GameObject* skip = select->Tile(8)->gameObject()->Find("Skipped");
    ASSERT_TRUE(skip && skip->activeSelf());
    EXPECT_EQ(skip->GetComponent<engine::Image>()->sprite, shapes ? "ui/skipped_shape" : "ui/skipped");
    // Closed and given time to leave, so that the second pass opens the level select again with
    // the switch off.
    CanvasManager::Ins->CloseUI(UIConfig::LevelSelect);
    StepSeconds(0.6f);
  }
}

TEST_F(Switches, ReducedMotionStopsTheShakeAndBurstsAndShortensPanels) {
  BootToGameplay();
  GameplayManager::Ins->GoToLevel(5);
  Step();
  // Without it, a failed stroke nudges the picture.
  Fail();
  EXPECT_NE(engine::Device::NudgeOffset().x, 0);
  // Lets this nudge run out, so that a leftover offset cannot be mistaken for one from the second
  // failure.
  Step(20);

  AccessibilitySettings::Set(Switch::ReducedMotion, true);
  EXPECT_EQ(engine::Prefs::GetInt("ReducedMotion"), 1);
  // Read after the first failure, so the difference below counts the second one's buzz alone.
  const int buzzes = engine::Device::VibrateCount();
  Fail();
  EXPECT_EQ(engine::Device::VibrateCount(), buzzes + 1);  // still buzzes
  // The offset is read before each step, so it is checked at the moment of the failure and after
  // each of the next nine frames. A nudge that started late would be caught too.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(engine::Device::NudgeOffset().x, 0);
    Step();
  }

  // A popup is in place within 0.15 s.
  ASSERT_TRUE(Press("Top/LevelBadge"));
  // At 60 frames a second, ten steps are about 0.167 s, just past the limit. A box scale of
  // exactly 1 then means the opening has finished, and closing gets the same time below.
  Step(10);
  BaseUIMenu* select = CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect);
  ASSERT_NE(select, nullptr);
  auto* anim = select->gameObject()->GetComponent<PopupAnimController>();
  EXPECT_FLOAT_EQ(anim->Box->localScale().x, 1);
  select->OnBackClick();
  Step(10);
  EXPECT_FALSE(select->gameObject()->activeInHierarchy());

  // A tutorial level shows its hand, holding still.
  ASSERT_TRUE(GameplayUIController::Ins->PlayLevel(2));
  Step(5);
  TutorialController* hand = GameplayUIController::Ins->TutorialHand.Get();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hand->IsAnimating());
  ASSERT_TRUE(GameplayUIController::Ins->PlayLevel(5));
  Step();

  // A win shows its mark without bursts.
  Solve();
  Step();
  // The visible mark proves that the win was handled, so the silent effects below cannot be put
  // down to a win that never came.
  EXPECT_TRUE(GameplayUIController::Ins->CheckIcon->gameObject()->activeInHierarchy());
  EXPECT_FALSE(GameplayUIController::Ins->WinEffect->IsPlaying());
  for (const auto& emoji : GameplayUIController::Ins->EmojiEffect) EXPECT_FALSE(emoji->IsPlaying());
}

TEST_F(Switches, TheSettingsPopupFlipsAndShowsEverySwitch) {
  BootToGameplay();
  ASSERT_TRUE(Press("Top/SettingButton"));
  StepSeconds(0.7f);
  BaseUIMenu* settings = CanvasManager::Ins->GetLoadedUI(UIConfig::Setting);
  ASSERT_NE(settings, nullptr);
  auto* panel = settings->gameObject()->GetComponentInChildren<AccessibilityPanel>();
  ASSERT_NE(panel, nullptr);
  struct Case {
    engine::Handle<engine::Button> button;
    const char* key;
  };
  // Pairs each button with the key its switch is stored under. The key is also printed when a
  // check fails, to tell which row it was.
  const Case cases[] = {{panel->LargeTextButton, "LargeText"},
                        {panel->ReducedMotionButton, "ReducedMotion"},
                        {panel->LeftHandedButton, "LeftHanded"},
                        {panel->ShapeMarksButton, "ShapeMarks"}};
  // Every switch has to start off, and the loop leaves all four on, which the checks after it rely
  // on. The stored value and the picture are read straight after the press, without a frame in
  // between.
  for (const Case& c : cases) {
    ASSERT_NE(c.button.Get(), nullptr) << c.key;
    auto* picture = c.button->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(picture->sprite, "ui/toggle_off") << c.key;
    ASSERT_TRUE(c.button->Press()) << c.key;
    EXPECT_EQ(engine::Prefs::GetInt(c.key), 1) << c.key;
    EXPECT_EQ(picture->sprite, "ui/toggle_on") << c.key;
  }
  EXPECT_FLOAT_EQ(engine::Accessibility::textScale, 1.25f);
  EXPECT_TRUE(engine::Accessibility::reducedMotion);

  EXPECT_EQ(panel->LanguageText->text, "English");
  ASSERT_TRUE(panel->LanguageButton->Press());
  EXPECT_EQ(Strings::Language(), "es");
  EXPECT_EQ(panel->LanguageText->text, "Español");
  EXPECT_EQ(engine::Prefs::GetString("Language"), "es");
  // The popup is still open here, so the one press has also reached the gameplay screen behind it.
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "NIVEL 1");

  // Turned off again, the screen follows at once.
  ASSERT_TRUE(panel->LargeTextButton->Press());
  EXPECT_EQ(engine::Prefs::GetInt("LargeText"), 0);
  EXPECT_FLOAT_EQ(engine::Accessibility::textScale, 1.f);
}

}  // namespace
