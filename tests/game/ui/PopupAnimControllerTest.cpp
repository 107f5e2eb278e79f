/*
 * Follows the scale of a popup's box through opening, closing and the case without a box. Open and
 * Close take a callback and a delay in seconds, and frames of 1/60 s stand for time. The component
 * sits on the popup but scales the child in Box, which must be assigned before either call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ui/PopupAnimController.h"

namespace {

class PopupAnimControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::GameObject* popup = engine::GameObject::CreateUI("Popup");
    box_ = engine::GameObject::CreateUI("Box", popup->transform())->rectTransform();
    anim_ = popup->AddComponent<PopupAnimController>();
    anim_->Box = box_;
  }
  void TearDown() override { engine::Engine::Get().Reset(); }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(1 / 60.f);
  }
  float Scale() const { return box_->localScale().x; }

  engine::RectTransform* box_ = nullptr;
  PopupAnimController* anim_ = nullptr;
};

// Invisible through the delay, then it grows past full size and settles.
TEST_F(PopupAnimControllerTest, OpenWaitsThenOvershootsAndSettles) {
  int done = 0;
  anim_->Open([&] { ++done; }, 1.f);
  EXPECT_FLOAT_EQ(Scale(), 0);
  // 58 frames are 0.967 s, still within the delay of 1 s.
  Step(58);
  EXPECT_FLOAT_EQ(Scale(), 0);
  float peak = 0;
  // Sampling after every frame catches the peak, which a look at the end would miss.
  for (int i = 0; i < 33; ++i) {
    Step(1);
    peak = std::max(peak, Scale());
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(done, 1);
}

TEST_F(PopupAnimControllerTest, CloseShrinksToNothing) {
  int done = 0;
  anim_->Close([&] { ++done; }, 0.f);
  Step(31);
  EXPECT_FLOAT_EQ(Scale(), 0);
  EXPECT_EQ(done, 1);
}

TEST_F(PopupAnimControllerTest, WithoutABoxNothingAnimates) {
  anim_->Box.Reset();
  engine::Log::StartCapture();
  int done = 0;
  anim_->Open([&] { ++done; }, 0.f);
  Step(40);
  EXPECT_EQ(engine::Log::CapturedErrors("has no Box"), 1);
  engine::Log::StopCapture();
  // Without a box the callback is not run either, so a caller cannot wait for it.
  EXPECT_EQ(done, 0);
}

}  // namespace
