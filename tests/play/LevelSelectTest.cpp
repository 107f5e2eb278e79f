// The level select, played as a player would: open it from the level badge,
// tap tiles, drag the grid.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/LevelSelectController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/KeyboardNavigator.h"
#include "game/ui/UIConfig.h"
#include "tests/play/ToolsBoot.h"

namespace {

using State = LevelSelectController::TileState;

// 40 levels, level 9 reached and being played.
class LevelSelect : public ToolsBoot {
 protected:
  void SetUp() override {
    ToolsBoot::SetUp();
    engine::Prefs::SetInt("CurLevel", 9);
    BootToGameplay(kLevels, [] { DynamicDataManager::Ins->totalLevelNum = kLevels; });
  }

  LevelSelectController* Open() {
    EXPECT_TRUE(Press("Top/LevelBadge"));
    StepSeconds(0.6f);
    auto* screen =
        dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen && screen->gameObject()->activeInHierarchy());
    return screen;
  }

  static engine::Vector2 CentreOf(const engine::Button& b) {
    engine::Vector2 c[4];
    b.gameObject()->rectTransform()->GetWorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }

  static constexpr int kLevels = 40;
};

TEST_F(LevelSelect, TilesFollowProgressAndLockedOnesRefuse) {
  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->TileCount(), kLevels);  // the flow manager's count, not the scene's 12
  EXPECT_EQ(screen->StateOfTile(1), State::Open);
  EXPECT_EQ(screen->StateOfTile(8), State::Open);
  EXPECT_EQ(screen->StateOfTile(9), State::Current);
  EXPECT_EQ(screen->StateOfTile(10), State::Locked);
  EXPECT_EQ(screen->StateOfTile(40), State::Locked);
  // Solved levels wear a tick; the one to play next and locked ones do not.
  const auto ticked = [screen](int level) {
    const engine::GameObject* tick = screen->Tile(level)->gameObject()->Find("Solved");
    return tick && tick->activeInHierarchy();
  };
  for (int level : {1, 5, 8}) EXPECT_TRUE(ticked(level)) << level;
  for (int level : {9, 10, 40}) EXPECT_FALSE(ticked(level)) << level;

  ASSERT_TRUE(screen->Tile(12)->Press());
  Step();
  EXPECT_EQ(LevelIndex(), 9);
  ASSERT_TRUE(screen->MessageText->gameObject()->activeInHierarchy());
  EXPECT_NE(screen->MessageText->text.find("12"), std::string::npos) << screen->MessageText->text;
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  StepSeconds(2.5f);
  EXPECT_FALSE(screen->MessageText->gameObject()->activeInHierarchy());
}

TEST_F(LevelSelect, ReplayingAnOldLevelKeepsTheHighestReached) {
  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Tile(2)->Press());
  StepSeconds(0.6f);
  EXPECT_EQ(LevelIndex(), 2);
  EXPECT_FALSE(screen->gameObject()->activeInHierarchy());
  EXPECT_EQ(GameplayUIController::Ins->LevelText->text, "LEVEL 2");

  Solve();
  StepSeconds(2.2f);
  EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), 9);
  EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), 9);

  // Opened again, the grid marks the level now on screen.
  screen = Open();
  EXPECT_EQ(screen->StateOfTile(2), State::Current);
  EXPECT_EQ(screen->StateOfTile(9), State::Open);
}

TEST_F(LevelSelect, DragScrollsTheGridWithoutChoosingATile) {
  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  engine::ScrollRect* list = screen->List.Get();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->MaxOffset(), 0);
  EXPECT_FALSE(screen->Tile(40)->gameObject()->activeSelf());  // below the window: hidden

  const engine::Vector2 start = CentreOf(*screen->Tile(5));
  Down(start);
  for (int i = 1; i <= 20; ++i) Move(start + engine::Vector2{0, 0.15f * i});
  Up(start + engine::Vector2{0, 3});
  Step(2);
  EXPECT_GT(list->Offset(), 100);
  EXPECT_EQ(LevelIndex(), 9);  // the tile under the finger was not chosen
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  EXPECT_FALSE(screen->Tile(1)->gameObject()->activeSelf());  // scrolled out at the top

  // Dragging far past the end stops at the last row.
  const engine::Vector2 again = CentreOf(*screen->Tile(17));
  Down(again);
  for (int i = 1; i <= 30; ++i) Move(again + engine::Vector2{0, 0.4f * i});
  Up(again + engine::Vector2{0, 12});
  EXPECT_FLOAT_EQ(list->Offset(), list->MaxOffset());
  EXPECT_TRUE(screen->Tile(40)->gameObject()->activeSelf());
}

TEST_F(LevelSelect, KeysReachTilesBeyondTheWindowAndPlayThem) {
  auto* keys = CanvasManager::Ins->gameObject()->GetComponent<KeyboardNavigator>();
  ASSERT_NE(keys, nullptr);
  // From the gameplay screen's first button, right to the level badge, Enter.
  engine::Input::QueueKey("Tab");
  Step();
  ASSERT_NE(keys->Focused(), nullptr);
  EXPECT_EQ(keys->Focused()->gameObject()->name, "SettingButton");
  EXPECT_TRUE(keys->RingShown());
  engine::Input::QueueKey("Right");
  Step();
  ASSERT_EQ(keys->Focused()->gameObject()->name, "LevelBadge");
  engine::Input::QueueKey("Return");
  StepSeconds(0.6f);
  auto* screen = dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
  ASSERT_TRUE(screen && screen->gameObject()->activeInHierarchy());

  // Down the grid past its window: the list follows the focus.
  engine::Input::QueueKey("Tab");  // the close button
  Step();
  engine::Input::QueueKey("Tab");  // tile 1
  Step();
  ASSERT_EQ(keys->Focused(), screen->Tile(1));
  for (int i = 0; i < 9; ++i) {
    engine::Input::QueueKey("Down");
    Step();
  }
  EXPECT_EQ(keys->Focused(), screen->Tile(37));
  EXPECT_TRUE(screen->Tile(37)->gameObject()->activeSelf());
  EXPECT_GT(screen->List->Offset(), 0);
  for (int i = 0; i < 8; ++i) {
    engine::Input::QueueKey("Up");
    Step();
  }
  ASSERT_EQ(keys->Focused(), screen->Tile(5));
  engine::Input::QueueKey("Return");
  StepSeconds(0.6f);
  EXPECT_EQ(LevelIndex(), 5);
}

}  // namespace
