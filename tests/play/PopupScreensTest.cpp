// What the player sees of the popups and the tutorial hand, on the real
// renderer. The PNGs are kept in the build folder's "test-shots"
// for a person to look at.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/CanvasManager.h"
#include "tests/play/ToolsBoot.h"

namespace {

std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The screen's pixel under a canvas object's centre.
engine::Pixels::RGBA PixelUnder(const engine::Pixels& screen, const engine::Transform* t) {
  const engine::Vector2 px = engine::Camera::main()->WorldToScreenPoint(t->position()).xy();
  return screen.At(static_cast<int>(px.x), static_cast<int>(px.y));
}

int Brightness(engine::Pixels::RGBA p) { return p.r + p.g + p.b; }

using PopupScreens = ToolsBoot;

// Both popups draw above everything of the gameplay screen, the tutorial
// hand and the level's hint included, over a dimmed background.
TEST_F(PopupScreens, PopupsDrawAboveTheGameOverADimmedScreen) {
  // A fresh start opens level 1, where the tutorial hand plays.
  ASSERT_TRUE(engine::Scene::Active().Load("Game"));
  for (int i = 0; i < 60 * 6 && (!GameplayUIController::Ins || GameplayUIController::IsAnimRuning); ++i)
    Step();
  Step(50);
  ASSERT_TRUE(GameplayUIController::Ins->TutorialHand->IsAnimating());
  ASSERT_TRUE(engine::SaveScreenshot(ShotPath("tutorial_hand_level1.png")));
  const engine::Pixels plain = engine::Graphics::Current()->ReadScreen();

  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {{"Setting", [] { GameplayUIController::Ins->OnSettingButtonClick(); }},
                        {"Rate", [] { GameplayManager::Ins->OpenRate(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    StepSeconds(0.6f);
    BaseUIMenu* popup = CanvasManager::Ins->GetLoadedUI(c.name);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(engine::SaveScreenshot(ShotPath(std::string("popup_") + c.name + ".png")));
    const engine::Pixels screen = engine::Graphics::Current()->ReadScreen();
    // The settings button peeks out beside the box, dimmed.
    const engine::Transform* setting = GameplayUIController::Ins->SettingButton->transform();
    EXPECT_LT(Brightness(PixelUnder(screen, setting)), Brightness(PixelUnder(plain, setting)) / 2);
    // The box's cream lies in the middle of the screen, over the level and its hint.
    const engine::Transform* box = popup->gameObject()->Find("Box")->transform();
    EXPECT_GT(Brightness(PixelUnder(screen, box)), 600);
    popup->Close();
    Step();
  }
}

// An open popup takes every touch: strokes over the level under it reach no
// tool, and a tap where the hint button shows through presses nothing.
TEST_F(PopupScreens, OpenPopupKeepsTouchesFromTheGame) {
  BootToLevel(5);
  GameplayUIController::Ins->HintButton->gameObject()->SetActive(true);  // level 1's tutorial hid it
  GameplayUIController::Ins->OnSettingButtonClick();
  StepSeconds(0.6f);
  Down({-1.f, 0.f});
  Move({0.f, 0.2f});
  Move({1.f, 0.f});
  Up({1.f, 0.f});
  EXPECT_EQ(pauses, 0);
  EXPECT_FALSE(Tools().IsTouched);
  EXPECT_TRUE(bars.empty());

  engine::Vector2 corners[4];
  GameplayUIController::Ins->HintButton->gameObject()->rectTransform()->GetWorldCorners(corners);
  const engine::Vector2 onHint = (corners[0] + corners[2]) * 0.5f;
  Down(onHint);
  Up(onHint);
  EXPECT_TRUE(GameplayUIController::Ins->HintButton->gameObject()->activeSelf());
}

}  // namespace
