/*
 * Steps the engine at 60 frames a second and reads how far a panel has moved from its stretched
 * place while closing or opening. Distances are passed as positive numbers but lead downwards, so
 * the offsets read are negative. A counter in the callback shows that the end is reported once.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/PanelAnimController.h"

namespace {

class PanelAnimControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::GameObject* parent = engine::GameObject::CreateUI("Layer");
    // The stretched panel takes its size from here, hence the height of 1280 after closing.
    parent->rectTransform()->sizeDelta = {720, 1280};
    engine::GameObject* go = engine::GameObject::CreateUI("Panel", parent->transform());
    CanvasManager::SetStretchAll(go->rectTransform());
    rect_ = go->rectTransform();
    anim_ = go->AddComponent<PanelAnimController>();
  }
  void TearDown() override { engine::Engine::Get().Reset(); }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(1 / 60.f);
  }
  // The panel's vertical offset from its stretched place (both offsets move together).
  float Offset() const { return rect_->anchoredPosition.y; }

  engine::RectTransform* rect_ = nullptr;
  PanelAnimController* anim_ = nullptr;
};

TEST_F(PanelAnimControllerTest, CloseSlidesTheWholePanelDown) {
  int done = 0;
  anim_->ClosePanel(1280, [&] { ++done; });
  Step(15);
  EXPECT_NEAR(Offset(), -640, 30);  // linear: half way at 0.25 s
  // 31 frames make 0.517 s, just past the end at 0.5 s.
  Step(16);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Offset(), -1280);
  EXPECT_EQ(rect_->sizeDelta, engine::Vector2(0, 0));
  EXPECT_FLOAT_EQ(rect_->rect().height, 1280);
  Step(30);
  EXPECT_EQ(done, 1);
}

TEST_F(PanelAnimControllerTest, OpenJumpsBelowThenRisesBackIntoPlace) {
  int done = 0;
  anim_->OpenPanel(300, [&] { ++done; });
  EXPECT_TRUE(engine::Tweens::IsTweening("PanelAnimation"));
  Step(1);
  // The tolerance covers the first frame's rise: 300 units over 30 frames are 10 per frame.
  EXPECT_NEAR(Offset(), -300, 12);
  Step(30);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

}  // namespace
