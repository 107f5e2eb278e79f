/*
 * Checks how one draggable item returns to the place it had when it started. The fixture builds a
 * player and an item from JSON and steps one frame so that the item records its home; the tests
 * then move it by writing anchoredPosition, call MoveBackToFirstPos and advance the engine by
 * hand. IsMoving, the position and the count of ResumeTutorial events show whether the slide is
 * running, finished or cut short.
 */
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/tools/PlayerController.h"
#include "tests/game/levels/LevelFixture.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// One item at home (100, 0) on a rect root, with a picture that swaps while dragged.
const char* kItemJson = R"({"version": 1, "name": "Root", "rect": {},
  "children": [{"name": "Item", "rect": {"anchoredPosition": [100, 0]},
    "components": [{"type": "Image", "sprite": "emoji:🍎"},
                   {"type": "LevelMoveItemController", "UseChangeSprite": true, "mainImage": "#Item",
                    "MoveSprite": "emoji:🍏", "OriginalSprite": "emoji:🍎"}]}]})";

class MoveItem : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
    player->ResumeTutorial.Subscribe([this] { ++resumes; });
    engine::GameObject* root = engine::Resources::BuildFromText(kItemJson, "item fixture", nullptr);
    ASSERT_NE(root, nullptr);
    item = root->transform()->Find("Item")->gameObject()->GetComponent<LevelMoveItemController>();
    engine::Engine::Get().Step(kFrame);  // Start: home is taken
  }
  engine::RectTransform* rect() { return item->rectTransform(); }
  std::string sprite() { return item->mainImage->sprite; }
  // Returns the number of the frame in which the slide ended, counted from 1, or -1 if it is still
  // running after limit frames.
  int StepsUntilHome(int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
      engine::Engine::Get().Step(kFrame);
      if (!item->IsMoving) return frames;
    }
    return -1;
  }

  PlayerController* player = nullptr;
  LevelMoveItemController* item = nullptr;
  int resumes = 0;
};

TEST_F(MoveItem, SlidesHomeAtAThousandUnitsASecondAndThenResumesTheTutorial) {
  EXPECT_EQ(item->firstPos(), engine::Vector2(100, 0));
  item->OnSelectItem();
  EXPECT_EQ(sprite(), "emoji:🍏");
  EXPECT_EQ(engine::Log::CapturedErrors("LevelMoveItemController"), 0);
  rect()->anchoredPosition = {100, 500};  // 500 units away: half a second

  item->MoveBackToFirstPos();
  EXPECT_TRUE(item->IsMoving);
  // One long step of 15 frames is 0.25 s, which at 1000 units a second covers 250 of the 500
  // units. The other half takes the 15 single frames counted below.
  engine::Engine::Get().Step(kFrame * 15);
  EXPECT_NEAR(rect()->anchoredPosition.y, 250, 1);
  EXPECT_TRUE(item->IsMoving);
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(StepsUntilHome(30), 15);
  EXPECT_EQ(rect()->anchoredPosition, engine::Vector2(100, 0));
  EXPECT_EQ(sprite(), "emoji:🍎");
  EXPECT_EQ(resumes, 1);
}

TEST_F(MoveItem, AnItemAlreadyHomeArrivesInTheSameFrame) {
  item->MoveBackToFirstPos();
  // Even with no distance to cover, the slide is pending until the next step, and that step also
  // resumes the tutorial.
  EXPECT_TRUE(item->IsMoving);
  EXPECT_EQ(StepsUntilHome(5), 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(MoveItem, PickingUpStopsASlideWhereItIs) {
  rect()->anchoredPosition = {100, 1000};
  item->MoveBackToFirstPos();
  engine::Engine::Get().Step(kFrame * 6);
  // Read after 6 frames (0.1 s), well before the 1000-unit slide could end, so staying at this
  // spot shows that the pick-up stopped it.
  const engine::Vector2 caught = rect()->anchoredPosition;
  item->OnSelectItem();
  for (int i = 0; i < 5; ++i) engine::Engine::Get().Step(kFrame);
  EXPECT_EQ(rect()->anchoredPosition, caught);
  EXPECT_FALSE(item->IsSlidingHome());
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(engine::Log::CapturedErrors("LevelMoveItemController"), 0);
}

TEST_F(MoveItem, HidingASlidingItemPutsItHomeAndLeavesItDraggable) {
  rect()->anchoredPosition = {100, 1000};
  item->MoveBackToFirstPos();
  engine::Engine::Get().Step(kFrame);
  item->gameObject()->SetActive(false);
  // Hiding ends the slide at once, without another step, and no tutorial event is raised because
  // the item did not arrive by sliding.
  EXPECT_FALSE(item->IsMoving);
  EXPECT_EQ(rect()->anchoredPosition, engine::Vector2(100, 0));
  EXPECT_EQ(resumes, 0);
}

}  // namespace
