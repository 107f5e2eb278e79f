// How the gameplay screen feels to a player between and around riddles:
// presses on its buttons never reach the picture, a failure buzzes once,
// every level opens clean however it was reached, and the way round after
// the last riddle is announced.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/screens/DevPanelController.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/QuitPopupController.h"
#include "game/services/ads/AdController.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/EscapeKeyController.h"
#include "game/ui/UIConfig.h"
#include "tests/play/TestLevelController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Vector2;

class PlayFeel : public ToolsBoot {
 protected:
  Vector2 CentreOf(const std::string& path) {
    engine::GameObject* go = GameplayUIController::Ins->gameObject()->Find(path);
    EXPECT_NE(go, nullptr) << path;
    Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  void Queue(engine::TouchEvent::Kind kind, Vector2 world) {
    engine::TouchEvent e;
    e.kind = kind;
    e.position = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(world)).xy();
    engine::Input::Queue(e);
  }
  int VibrateLines() const {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Captured()) n += l.text == "Vibrate" ? 1 : 0;
    return n;
  }
};

TEST_F(PlayFeel, QuickPressesOnTheHintButtonNeverReachThePicture) {
  BootToLevel(5);
  // Without ads the first tap gives the hint at once and the button goes,
  // so the later taps land where the button was.
  if (AdController::Ins) engine::Destroy(AdController::Ins->gameObject());
  Step();
  ASSERT_TRUE(Shown("Bottom/HintButton"));
  const Vector2 hint = CentreOf("Bottom/HintButton");
  engine::Device::ClearRecords();
  struct Tap {
    int framesHeld;  // 0: down and up in one frame
    int framesAfter;
  };
  // A quick tap, a held one, then a burst of taps on the same spot.
  const std::vector<Tap> taps = {{0, 1}, {1, 1}, {0, 0}, {0, 1}, {2, 0}, {0, 3}};
  for (const Tap& t : taps) {
    Queue(engine::TouchEvent::Kind::Down, hint);
    if (t.framesHeld > 0) Step(t.framesHeld);
    Queue(engine::TouchEvent::Kind::Up, hint);
    Step(t.framesAfter + 1);
    EXPECT_FALSE(Tools().IsTouched);
    EXPECT_EQ(Tools().DrawLine->positionCount(), 0);
  }
  Step(30);
  EXPECT_EQ(pauses, 0) << "a press reached the tools";
  EXPECT_EQ(engine::Device::VibrateCount(), 0) << "a press counted as a failed stroke";
  EXPECT_TRUE(bars.empty());

  // The spot is the picture's side again once the moment has passed.
  Down(hint);
  Up(hint);
  EXPECT_EQ(pauses, 1);
}

// On the very first start the loading screen slides down over the level it
// uncovers: below its top edge the player sees the loading screen alone.
TEST_F(PlayFeel, TheLoadingScreenSlidesAwayWithNoLevelDrawnOverIt) {
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  for (int i = 0; i < 60 * 5 && !(GameplayUIController::Ins && GameplayUIController::IsAnimRuning); ++i)
    Step();
  ASSERT_TRUE(GameplayUIController::IsAnimRuning) << "the slide never started";
  Step(12);  // 0.2 s into the 0.5 s slide
  engine::GameObject* loading = engine::Scene::Active().Find("Canvas/UI/Menu/Loading");
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(loading->activeInHierarchy());
  Vector2 corners[4];
  loading->rectTransform()->GetWorldCorners(corners);
  const int edge =
      static_cast<int>(engine::Camera::main()->WorldToScreenPoint(engine::Vector3(corners[1])).y);
  ASSERT_GT(edge, 20);
  ASSERT_LT(edge, engine::Screen::height - 20) << "mid-slide the level shows above the loading screen";

  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  engine::SaveScreenshot((dir / "loading_mid_slide.png").string());

  // The same frame drawn again without the level must not change a pixel
  // below the edge.
  engine::Graphics* g = engine::Graphics::Current();
  const engine::Pixels withLevel = g->ReadScreen();
  GameplayManager::Ins->curLevel->gameObject()->SetActive(false);
  engine::Engine::Get().platform()->Render();
  const engine::Pixels withoutLevel = g->ReadScreen();
  int differentBelow = 0, differentAbove = 0;
  for (int y = 0; y < withLevel.height; ++y)
    for (int x = 0; x < withLevel.width; x += 2) {
      const auto a = withLevel.At(x, y), b = withoutLevel.At(x, y);
      const bool differs = a.r != b.r || a.g != b.g || a.b != b.b;
      (y < edge - 1 ? differentBelow : differentAbove) += differs ? 1 : 0;
    }
  EXPECT_EQ(differentBelow, 0) << "pixels of the level drawn over the loading screen";
  EXPECT_GT(differentAbove, 0) << "the uncovered level should show above the edge";
}

// The flow around levels, on fixture levels (no renderer needed).
class LevelStart : public GameBoot {
 public:
  using GameBoot::GoTo;
  using GameBoot::Press;

 protected:
  void Report(int count) { GameplayManager::Ins->UpdateFillBar(TestVerdict{.count = count}, false); }
  void ExpectCleanStart(const std::string& how) {
    EXPECT_EQ(BarText(), "0%") << how;
    EXPECT_FLOAT_EQ(BarFill(), 0.f) << how;
    EXPECT_FALSE(GameplayManager::Ins->IsWin) << how;
    EXPECT_FALSE(Shown("Marks/CheckIcon")) << how;
    EXPECT_FALSE(Shown("Marks/LoseIcon")) << how;
    EXPECT_FALSE(Shown("Marks/FailMark")) << how;
    EXPECT_FALSE(Shown("Marks/FailCue")) << how;
    EXPECT_FALSE(Shown("Bottom/NextButton")) << how;
    EXPECT_TRUE(Shown("Bottom/HintButton")) << how;
    EXPECT_FALSE(Shown("Bottom/HintButton/HintHand")) << how;
    EXPECT_FALSE(GameplayUIController::IsAnimRuning) << how;
  }
};

// Every path to a level, taken right after a win (mid-presentation and after
// it) and after some progress: the level opens as it did the first time.
TEST_F(LevelStart, EveryWayToALevelStartsItClean) {
  struct Case {
    const char* how;
    int from;
    int expected;
    std::function<void(LevelStart&)> go;
  };
  const std::vector<Case> cases = {
      {"replay", 5, 5, [](LevelStart&) { GameplayUIController::Ins->OnReplayLevelButtonClick(); }},
      {"previous", 6, 5, [](LevelStart& t) { t.Press("DevPanel/Panel/PrevButton"); }},
      {"go to", 6, 5, [](LevelStart& t) { t.GoTo("5"); }},
      {"next", 4, 5, [](LevelStart& t) { t.Press("Bottom/NextButton"); }},
      {"made by the flow manager", 6, 5, [](LevelStart&) { GameplayManager::Ins->CreateLevel(5); }},
  };
  BootToGameplay();
  for (const Case& c : cases) {
    for (const float waited : {0.5f, 2.2f}) {
      const std::string how = std::string(c.how) + " " + std::to_string(waited) + " s after a win";
      GoTo(std::to_string(c.from));
      Report(3);
      Press("DevPanel/Panel/WinButton");  // the developer's win
      StepSeconds(waited);
      // Next and go to rest during the win presentation: they act once it is over.
      const bool waitsForPresentation = std::string(c.how) == "next" || std::string(c.how) == "go to";
      if (waitsForPresentation && waited < 2) StepSeconds(2);
      c.go(*this);
      ASSERT_EQ(LevelIndex(), c.expected) << how;
      ExpectCleanStart(how);
      StepSeconds(2.5f);  // no leftover of the win shows up later
      ExpectCleanStart(how + ", 2.5 s on");
    }
  }
}

TEST_F(LevelStart, ReplayAfterAWinStartsAtZeroWithTheHintButtonBack) {
  BootToGameplay();
  GoTo("5");
  Report(4);
  Solve();
  StepSeconds(2.2f);
  ASSERT_TRUE(Shown("Bottom/NextButton"));
  ASSERT_FALSE(Shown("Bottom/HintButton"));
  Press("Top/ReplayButton");
  EXPECT_EQ(LevelIndex(), 5);
  ExpectCleanStart("replay");
}

// The developer's go-to takes only a level number; anything else leaves the
// level as it is and the panel says why, under its controls.
TEST_F(LevelStart, GoToRefusesWhatIsNotALevelAndSaysWhy) {
  BootToGameplay();
  GoTo("4");
  ASSERT_EQ(LevelIndex(), 4);
  auto* panel = GameplayUIController::Ins->gameObject()->Find("DevPanel")->GetComponent<DevPanelController>();
  ASSERT_NE(panel->Message.Get(), nullptr);
  // Typed into the field: the sign stays.
  engine::InputField* field = GameplayUIController::Ins->LevelInput.Get();
  field->text.clear();
  field->Type("-5");
  EXPECT_EQ(field->text, "-5");
  for (const std::string typed : {"-5", "+5", "0", "13", "", "2x"}) {
    GoTo(typed);
    EXPECT_EQ(LevelIndex(), 4) << typed;
    EXPECT_TRUE(panel->Message->gameObject()->activeInHierarchy()) << typed;
    EXPECT_NE(panel->Message->text.find("1 to 12"), std::string::npos) << panel->Message->text;
    if (!typed.empty()) {
      EXPECT_NE(panel->Message->text.find(typed), std::string::npos) << panel->Message->text;
    }
  }
  StepSeconds(3.2f);
  EXPECT_FALSE(panel->Message->gameObject()->activeInHierarchy());
  GoTo("7");
  EXPECT_EQ(LevelIndex(), 7);
}

// Escape closes the topmost popup; with none up it asks before quitting, and
// only the box's Quit ends the run.
TEST_F(LevelStart, EscapeClosesAPopupOrAsksBeforeQuitting) {
  BootToGameplay();
  auto* escape = engine::Scene::Active().Find("Canvas")->GetComponent<EscapeKeyController>();
  ASSERT_NE(escape, nullptr);
  auto shown = [](const std::string& name) {
    BaseUIMenu* ui = CanvasManager::Ins->GetLoadedUI(name);
    return ui && ui->gameObject()->activeInHierarchy();
  };
  escape->OnEscape();
  Step();
  ASSERT_TRUE(shown(UIConfig::Quit));
  EXPECT_EQ(CanvasManager::Ins->TopPopup(), CanvasManager::Ins->GetLoadedUI(UIConfig::Quit));
  escape->OnEscape();  // a second Escape: keep playing
  StepSeconds(0.7f);
  EXPECT_FALSE(shown(UIConfig::Quit));
  EXPECT_FALSE(engine::Engine::Get().quitRequested());
  EXPECT_EQ(CanvasManager::Ins->TopPopup(), nullptr);

  escape->OnEscape();
  Step();
  auto* box = dynamic_cast<QuitPopupController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::Quit));
  ASSERT_NE(box, nullptr);
  box->StayButton->Press();
  StepSeconds(0.7f);
  EXPECT_FALSE(shown(UIConfig::Quit));
  EXPECT_FALSE(engine::Engine::Get().quitRequested());

  escape->OnEscape();
  Step();
  ASSERT_TRUE(box->QuitButton->Press());
  EXPECT_TRUE(engine::Engine::Get().quitRequested());
  EXPECT_EQ(LevelIndex(), 1);  // nothing else moved
}

}  // namespace
