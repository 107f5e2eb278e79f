// The demo hands the game back to a person, played through the real main
// scene headless.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/demo/DemoPlayer.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

class Demo : public ToolsBoot {};

// The key that takes over only takes control: Escape stops the demo and
// does not also ask to quit; the player's next Escape does.
TEST_F(Demo, EscapeHandsBackWithoutAskingToQuit) {
  BootToLevel(1);
  auto* demo = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
  StepSeconds(1.f);
  ASSERT_TRUE(demo->IsPlaying());
  const auto quitShown = [] {
    const BaseUIMenu* quit = CanvasManager::Ins->GetLoadedUI(UIConfig::Quit);
    return quit && quit->gameObject()->activeInHierarchy();
  };

  engine::Input::QueueKey("Escape");
  Step(3);
  EXPECT_FALSE(demo->IsPlaying());
  EXPECT_FALSE(quitShown());
  EXPECT_EQ(CanvasManager::Ins->TopPopup(), nullptr);

  engine::Input::QueueKey("Escape");
  Step(3);
  EXPECT_TRUE(quitShown());
}

}  // namespace
