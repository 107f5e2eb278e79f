// The level select, played as a player would: open it from the level badge,
// tap tiles, drag the grid.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/screens/FinaleController.h"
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
    // The progress has to be stored before the boot on the next line, so the game comes up with
    // level 9 as the one reached.
    engine::Prefs::SetInt("CurLevel", 9);
    // The lambda goes through DynamicDataManager::Ins, so it is handed to the boot and not run
    // here. It can name kLevels without a capture because the constant is static.
    BootToGameplay(kLevels, [] { DynamicDataManager::Ins->totalLevelNum = kLevels; });
  }

  // gtest's ASSERT macros need a void function, so a failure here is only recorded and the test
  // runs on. The result can be null: check it before use.
  LevelSelectController* Open() {
    EXPECT_TRUE(Press("Top/LevelBadge"));
    StepSeconds(0.6f);
    auto* screen =
        dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen && screen->gameObject()->activeInHierarchy());
    return screen;
  }

  // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (0, 0) and (2, 4)
  // give (1, 2).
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

// Levels passed with a skip are open but not solved: they wear a skip mark,
// not a tick, and the ticks count what the finale counts. A skipped level
// solved later earns its tick on both screens.
TEST_F(LevelSelect, SkippedLevelsWearASkipMarkAndTheTicksCountAsTheFinaleDoes) {
  // Level 9 reached: 4 and 6 skipped, the others before it solved.
  engine::Prefs::SetString("SolvedLevels", "1-3,5,7-8");
  engine::Prefs::SetInt("SkipsUsed", 2);
  const auto marked = [](LevelSelectController& screen, const char* mark) {
    std::vector<int> levels;
    for (int level = 1; level <= screen.TileCount(); ++level) {
      const engine::GameObject* m = screen.Tile(level)->gameObject()->Find(mark);
      if (m && m->activeInHierarchy()) levels.push_back(level);
    }
    return levels;
  };
  const auto finaleSays = [this]() {
    CanvasManager::Ins->OpenUI(UIConfig::Finale, {}, UIConfig::kTopIndex);
    StepSeconds(0.6f);
    auto* finale = dynamic_cast<FinaleController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::Finale));
    EXPECT_TRUE(finale && finale->gameObject()->activeInHierarchy());
    if (!finale) return std::pair<std::string, std::string>{};
    const std::pair<std::string, std::string> said{finale->SolvedText->text, finale->SkipsText->text};
    CanvasManager::Ins->CloseUI(UIConfig::Finale);
    StepSeconds(0.6f);
    return said;
  };

  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(marked(*screen, "Solved"), (std::vector<int>{1, 2, 3, 5, 7, 8}));
  EXPECT_EQ(marked(*screen, "Skipped"), (std::vector<int>{4, 6}));
  EXPECT_EQ(screen->StateOfTile(4), State::Open);  // a skipped level can be played again
  EXPECT_EQ(finaleSays(), (std::pair<std::string, std::string>{"6 of 40", "2"}));

  // Level 4 played again from its tile, and solved this time.
  screen = Open();
  ASSERT_TRUE(screen->Tile(4)->Press());
  StepSeconds(0.6f);
  ASSERT_EQ(LevelIndex(), 4);
  Solve();
  StepSeconds(2.2f);
  screen = Open();
  EXPECT_EQ(marked(*screen, "Solved"), (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(marked(*screen, "Skipped"), (std::vector<int>{6}));
  EXPECT_EQ(finaleSays(), (std::pair<std::string, std::string>{"7 of 40", "2"}));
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
  // Winning level 2 must not pull the progress back to 2 or 3, neither in the manager nor in the
  // stored value.
  EXPECT_EQ(DynamicDataManager::Ins->CurLevel(), 9);
  EXPECT_EQ(engine::Prefs::GetInt("CurLevel"), 9);

  // Opened again, the grid marks the level now on screen.
  screen = Open();
  // Current follows the level being played, not the highest reached, so 9 is now merely Open.
  EXPECT_EQ(screen->StateOfTile(2), State::Current);
  EXPECT_EQ(screen->StateOfTile(9), State::Open);
}

TEST_F(LevelSelect, DragScrollsTheGridWithoutChoosingATile) {
  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  engine::ScrollRect* list = screen->List.Get();
  ASSERT_NE(list, nullptr);
  // Without room to scroll, the offset checks below could not hold.
  ASSERT_GT(list->MaxOffset(), 0);
  EXPECT_FALSE(screen->Tile(40)->gameObject()->activeSelf());  // below the window: hidden

  const engine::Vector2 start = CentreOf(*screen->Tile(5));
  Down(start);
  // Twenty steps of 0.15 end at 3 world units, exactly where the finger lifts, so the release adds
  // no jump.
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
  // Thirty steps of 0.4 make 12 units, four times the first drag, so the list has to be stopped by
  // its limit.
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
  // Open() would tap the badge; here the keys alone must have opened the screen.
  auto* screen = dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
  ASSERT_TRUE(screen && screen->gameObject()->activeInHierarchy());

  // Down the grid past its window: the list follows the focus.
  engine::Input::QueueKey("Tab");  // the close button
  Step();
  engine::Input::QueueKey("Tab");  // tile 1
  Step();
  ASSERT_EQ(keys->Focused(), screen->Tile(1));
  // The grid has four tiles to a row, so nine steps down lead from tile 1 to 1 + 9 * 4 = 37, the
  // start of the last row. Each key gets its own frame.
  for (int i = 0; i < 9; ++i) {
    engine::Input::QueueKey("Down");
    Step();
  }
  EXPECT_EQ(keys->Focused(), screen->Tile(37));
  EXPECT_TRUE(screen->Tile(37)->gameObject()->activeSelf());
  EXPECT_GT(screen->List->Offset(), 0);
  // Eight rows up from 37 is 37 - 32 = 5, a tile below level 9 and therefore open to play.
  for (int i = 0; i < 8; ++i) {
    engine::Input::QueueKey("Up");
    Step();
  }
  ASSERT_EQ(keys->Focused(), screen->Tile(5));
  engine::Input::QueueKey("Return");
  StepSeconds(0.6f);
  EXPECT_EQ(LevelIndex(), 5);
}

// The grid on the shapes players hold, with sixty-two levels: scrolled to
// its end by a drag, opened on a level of its last row, and after the
// window changes shape, the last row shows whole inside the list, clear of
// the header and the footer.
struct GridShape {
  const char* name;
  int width, height;
};

class LevelSelectShape : public ToolsBoot, public ::testing::WithParamInterface<GridShape> {
 protected:
  void SetUp() override {
    engine::SetWindowSize(GetParam().width, GetParam().height);
    ToolsBoot::SetUp();
  }
  void TearDown() override {
    ToolsBoot::TearDown();
    engine::SetWindowSize(0, 0);
  }

  LevelSelectController* Open() {
    EXPECT_TRUE(Press("Top/LevelBadge"));
    StepSeconds(0.6f);
    return dynamic_cast<LevelSelectController*>(CanvasManager::Ins->GetLoadedUI(UIConfig::LevelSelect));
  }

  static engine::Rect Bounds(const engine::GameObject& go) { return go.rectTransform()->WorldBounds(); }

  // Every tile of the last row lies wholly inside the list's window, and
  // nothing drawn above the list (header, footer) covers it.
  void ExpectLastRowWhole(LevelSelectController& screen, const std::string& when) {
    const engine::Rect view = Bounds(*screen.List->gameObject());
    const engine::Rect header = Bounds(*screen.gameObject()->Find("Box/Header"));
    const engine::Rect footer = Bounds(*screen.gameObject()->Find("Box/Footer"));
    const int first = (kLevels - 1) / screen.columns * screen.columns + 1;
    for (int level = first; level <= kLevels; ++level) {
      engine::Button* tile = screen.Tile(level);
      ASSERT_NE(tile, nullptr);
      EXPECT_TRUE(tile->gameObject()->activeInHierarchy()) << when << ": tile " << level;
      const engine::Rect t = Bounds(*tile->gameObject());
      EXPECT_GE(t.y, view.y - 1e-3f) << when << ": tile " << level << " cut at the list's bottom";
      EXPECT_LE(t.y + t.height, view.y + view.height + 1e-3f) << when << ": tile " << level;
      EXPECT_GE(t.y, footer.y + footer.height - 1e-3f) << when << ": tile " << level << " under the footer";
      EXPECT_LE(t.y + t.height, header.y + 1e-3f) << when << ": tile " << level << " under the header";
    }
  }

  static constexpr int kLevels = 62;
};

TEST_P(LevelSelectShape, TheLastRowShowsWholeAtTheEnd) {
  engine::Prefs::SetInt("CurLevel", kLevels);
  engine::Prefs::SetInt("CurPlayingLevel", kLevels);
  BootToGameplay(kLevels, [] { DynamicDataManager::Ins->totalLevelNum = kLevels; });
  ASSERT_EQ(LevelIndex(), kLevels);

  // Opened on the last level, the grid shows its row; again after a close.
  for (const char* when : {"first open", "second open"}) {
    LevelSelectController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ExpectLastRowWhole(*screen, when);
    screen->OnCloseButtonClick();
    StepSeconds(0.7f);
  }

  // Dragged from the top to past the end.
  GoTo("1");
  LevelSelectController* screen = Open();
  ASSERT_NE(screen, nullptr);
  engine::ScrollRect* list = screen->List.Get();
  EXPECT_FLOAT_EQ(list->Offset(), 0);
  const engine::Rect view = Bounds(*list->gameObject());
  const engine::Vector2 start{view.x + view.width / 2, view.y + view.height * 0.2f};
  Down(start);
  for (int i = 1; i <= 40; ++i) Move(start + engine::Vector2{0, 0.4f * i});
  Up(start + engine::Vector2{0, 16});
  Step(2);
  EXPECT_FLOAT_EQ(list->Offset(), list->MaxOffset());
  ExpectLastRowWhole(*screen, "dragged to the end");

  // The window changes shape while the list is at its end: it stays at its end.
  for (const GridShape other : {GridShape{"shorter", GetParam().width, GetParam().width * 4 / 3},
                                GridShape{"taller", GetParam().width, GetParam().width * 20 / 9}}) {
    engine::SetWindowSize(other.width, other.height);
    Step(3);
    ExpectLastRowWhole(*screen, std::string("resized ") + other.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelSelectShape,
                         ::testing::Values(GridShape{"Tablet3x4", 600, 800}, GridShape{"Phone9x16", 450, 800},
                                           GridShape{"Tall9x20", 576, 1280}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
