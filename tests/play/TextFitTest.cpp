// Every text of every stored screen and popup, and every level's question,
// in both languages, with larger text off and on, at a tablet (3:4), the
// usual phone (9:16) and a tall phone (9:20): each one is read whole (not
// cut), its letters stay inside its box and clear of the pictures and
// texts beside it, and the level badge holds "LEVEL N" on one line for
// levels 1 to 99.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/res/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/kinds/LevelKind.h"
#include "game/screens/GameplayUIController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Rect;
using engine::Vector2;

struct Shape {
  const char* name;
  int width, height;
};

const Shape kShapes[] = {{"Tablet3x4", 600, 800}, {"Phone9x16", 450, 800}, {"Tall9x20", 360, 800}};

Rect WorldRect(const engine::Transform& t, const Rect& local) {
  const Vector2 a = t.TransformPoint({local.x, local.y});
  const Vector2 b = t.TransformPoint({local.x + local.width, local.y + local.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Overlap by more than a hair (a thousandth of a world unit is far below a pixel).
bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kHair = 1e-3f;
  return a.x + kHair < b.x + b.width && b.x + kHair < a.x + a.width && a.y + kHair < b.y + b.height &&
         b.y + kHair < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.75f;  // canvas units: measuring rounds to whole pixels
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

class TextFit : public ToolsBoot, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    engine::SetWindowSize(GetParam().width, GetParam().height);
    engine::AdNetworkSettings noAds;
    noAds.mode = engine::AdMode::NoFill;
    engine::AdNetwork::Configure(noAds);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    engine::AdNetwork::Configure({});
    engine::SetWindowSize(0, 0);
    engine::Screen::bannerHeight = 0;
  }

  // The failures of one text shown on screen, named by its path. Only the
  // long-string test lets a text be cut.
  void CheckText(const engine::Text& text, const std::string& where, bool mayCut = false) {
    const std::string shown = text.FittedText();
    if (shown.empty()) return;
    const std::string name =
        where + " " + text.gameObject()->Path() + " \"" + text.DisplayText().substr(0, 60) + "\"";
    if (!mayCut) {
      EXPECT_FALSE(text.IsCut()) << name << " is cut to \"" << shown << "\"";
    }
    const engine::RectTransform* rt = text.rectTransform();
    ASSERT_NE(rt, nullptr) << name;
    const Rect ink = text.InkRect();
    const Rect box = rt->rect();
    const float grow = text.growsWithLargeText ? std::max(1.f, engine::Accessibility::textScale) : 1.f;
    const Rect grown{box.x, box.y - box.height * (grow - 1) / 2, box.width, box.height * grow};
    EXPECT_TRUE(Inside(ink, grown)) << name << " spills out of its box";
    const Rect inkWorld = WorldRect(*text.transform(), ink);
    const engine::Transform* parent = text.transform()->parent();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
      const engine::Transform* sibling = parent->GetChild(i);
      if (sibling == text.transform() || !sibling->gameObject()->activeInHierarchy()) continue;
      const engine::RectTransform* srt = sibling->gameObject()->rectTransform();
      const auto* graphic = sibling->gameObject()->GetComponent<engine::Graphic>();
      if (!srt || !graphic || !graphic->enabled()) continue;
      const auto* otherText = dynamic_cast<const engine::Text*>(graphic);
      if (otherText && otherText->FittedText().empty()) continue;
      const Rect other = otherText ? WorldRect(*sibling, otherText->InkRect()) : srt->WorldBounds();
      // A picture under the whole text is its backdrop, not a neighbour.
      if (!otherText && Inside(inkWorld, other)) continue;
      EXPECT_FALSE(Overlap(inkWorld, other)) << name << " runs into " << sibling->gameObject()->Path();
    }
  }

  void CheckAllShown(const std::string& where) {
    for (const auto& root : engine::Scene::Active().roots())
      for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>())
        if (text->enabled()) CheckText(*text, where);
  }

  // Every language and text size on what is on screen now.
  void CheckEveryWay(const std::string& screen) {
    for (const std::string& language : Strings::Languages()) {
      Strings::SetLanguage(language, false);
      for (const bool large : {false, true}) {
        AccessibilitySettings::Set(AccessibilitySettings::Switch::LargeText, large);
        Step(2);
        CheckAllShown(std::string(GetParam().name) + " " + language + (large ? " large" : "") + " " + screen);
      }
    }
    Strings::SetLanguage("en", false);
    AccessibilitySettings::Set(AccessibilitySettings::Switch::LargeText, false);
  }
};

TEST_P(TextFit, EveryStoredScreenAndPopupInBothLanguages) {
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  Step(10);
  CheckEveryWay("loading");
  ASSERT_TRUE(StepUntil([] { return GameplayUIController::Ins && !GameplayUIController::IsAnimRuning; }, 10));
  GameplayManager::Ins->GoToLevel(5);
  Step(2);
  CheckEveryWay("gameplay");
  GameplayManager::Ins->CheatWin();
  ASSERT_TRUE(StepUntil([this] { return Shown("Bottom/NextButton"); }, 6));
  CheckEveryWay("gameplay won");
  // The finale with the widest numbers a long game gives.
  engine::Prefs::SetInt("HintsUsed", 9999);
  engine::Prefs::SetInt("SkipsUsed", 9999);
  engine::Prefs::SetInt("SecondsPlayed", 99 * 3600 + 59 * 60);
  for (const std::string& popup :
       {UIConfig::Setting, UIConfig::Rate, UIConfig::Quit, UIConfig::LevelSelect, UIConfig::Finale}) {
    CanvasManager::Ins->OpenUI(popup, {1}, UIConfig::kTopIndex);
    StepSeconds(1);
    CheckEveryWay(popup);
    CanvasManager::Ins->CloseUI(popup);
    StepSeconds(1);
  }
}

TEST_P(TextFit, EveryLevelQuestionAndTheBadgeUpToNinetyNine) {
  BootToGameplay();
  engine::Text* question = GameplayUIController::Ins->LevelCommentText.Get();
  engine::Text* badge = GameplayUIController::Ins->LevelText.Get();
  ASSERT_NE(question, nullptr);
  ASSERT_NE(badge, nullptr);
  // The shipped levels, whatever the fixture game serves.
  int levels = 0;
  while (engine::Resources::Exists("Levels/Level" + std::to_string(levels + 1))) ++levels;
  ASSERT_GE(levels, 30);
  for (const std::string& language : Strings::Languages()) {
    Strings::SetLanguage(language, false);
    for (const bool large : {false, true}) {
      AccessibilitySettings::Set(AccessibilitySettings::Switch::LargeText, large);
      const std::string where = std::string(GetParam().name) + " " + language + (large ? " large" : "");
      for (int level = 1; level <= 99; ++level) {
        badge->text = Strings::Format("level.title", {std::to_string(level)}, "LEVEL {0}");
        EXPECT_TRUE(badge->IsOneLine()) << where << " " << badge->text;
        CheckText(*badge, where);
        if (level > levels) continue;
        question->text = Strings::LevelQuestion(level, "");
        CheckText(*question, where + " level " + std::to_string(level));
      }
    }
  }
}

// Shipped level `level`'s own cue in `language`, from its file; empty
// when it has none.
std::string OwnCue(int level, const std::string& language) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level" + std::to_string(level) + ".json"));
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (!file.is_object() || !file.contains("level")) return {};
  const nlohmann::json& cue = file["level"].value("cue", nlohmann::json::object());
  return cue.is_object() ? cue.value(language, std::string()) : std::string();
}

// The failure mark's cue box holds every kind's cue and every level's own,
// whole, in both languages and with larger text.
TEST_P(TextFit, EveryFailureCue) {
  BootToGameplay();
  engine::Text* cue = GameplayUIController::Ins->FailCue.Get();
  ASSERT_NE(cue, nullptr);
  cue->transform()->parent()->gameObject()->SetActive(true);
  int levels = 0;
  while (engine::Resources::Exists("Levels/Level" + std::to_string(levels + 1))) ++levels;
  for (const std::string& language : Strings::Languages()) {
    Strings::SetLanguage(language, false);
    for (const bool large : {false, true}) {
      AccessibilitySettings::Set(AccessibilitySettings::Switch::LargeText, large);
      const std::string where = std::string(GetParam().name) + " " + language + (large ? " large" : "");
      for (const LevelKind* kind : LevelKinds::All()) {
        if (kind->failureCue.empty()) continue;
        cue->text = Strings::Get(kind->failureCue, kind->failureCueText);
        CheckText(*cue, where + " " + kind->failureCue);
      }
      for (int level = 1; level <= levels; ++level) {
        const std::string own = OwnCue(level, language);
        if (own.empty()) continue;
        cue->text = own;
        CheckText(*cue, where + " level " + std::to_string(level));
      }
    }
  }
}

// Only what the box can hold is laid out: a 100 kB string ends in "…"
// inside the box, and a word too long for one line is cut, not spilled.
TEST_P(TextFit, LongStringsAreCutToTheirBox) {
  BootToGameplay();
  engine::Text* question = GameplayUIController::Ins->LevelCommentText.Get();
  engine::Text* badge = GameplayUIController::Ins->LevelText.Get();
  ASSERT_NE(question, nullptr);
  std::string huge;
  while (huge.size() < 100 * 1024) huge += "riddle ñandú 🦉 ";
  for (engine::Text* text : {question, badge}) {
    for (const std::string& value : {huge, std::string(300, 'W')}) {
      text->text = value;
      EXPECT_TRUE(text->IsCut());
      const std::string shown = text->FittedText();
      EXPECT_LT(shown.size(), 4096u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
      EXPECT_GE(text->FittedFontSize(), text->fontSize * engine::Text::kFloorShare - 0.01f);
      CheckText(*text, "long", true);
    }
  }
  Step(2);  // and it draws
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return p.param.name; });

}  // namespace
