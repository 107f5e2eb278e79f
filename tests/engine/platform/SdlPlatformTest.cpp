// The platform's event handling, driven with real SDL events through the
// headless platform: touches and the mouse become fingers in screen pixels,
// focus loss cancels touches and pauses game time, quitting ends the loop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlPlatform.h"

namespace engine {
namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PlatformOptions options;
    options.headless = true;
    platform_ = SdlPlatform::Create(options);
    ASSERT_NE(platform_, nullptr);
    Input::Clear();
    Time::timeScale = 1;
  }
  void TearDown() override {
    platform_.reset();
    Input::Clear();
    Time::timeScale = 1;
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  // One frame's worth of events into this frame's touches.
  bool Frame() {
    const bool keepGoing = platform_->PollEvents();
    platform_->UpdateInput();
    return keepGoing;
  }
  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, TouchesBecomeSmallFingerIdsInPixelsWithYUp) {
  ASSERT_EQ(Screen::width, 720);
  ASSERT_EQ(Screen::height, 1280);
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  Touch first, second;
  ASSERT_TRUE(Input::FindTouch(0, first));
  ASSERT_TRUE(Input::FindTouch(1, second));
  EXPECT_EQ(first.position, Vector2(180, 960));
  EXPECT_EQ(second.position, Vector2(360, 0));

  // A lifted finger frees its id for the next one down.
  Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  Frame();
  Frame();
  Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
  Finger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f);  // never landed: ignored
  Frame();
  Touch third;
  ASSERT_TRUE(Input::FindTouch(0, third));
  EXPECT_EQ(third.phase, TouchPhase::Began);
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlPlatformTest, FocusLossCancelsTouchesAndPausesGameTimeUntilFocusReturns) {
  Time::timeScale = 0.5f;
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  Touch t;
  ASSERT_TRUE(Input::FindTouch(0, t));
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(platform_->paused());
  Window(SDL_WINDOWEVENT_MINIMIZED);  // a second pause keeps the saved scale
  Frame();
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_FALSE(platform_->paused());
}

TEST_F(SdlPlatformTest, QuitEventEndsTheLoop) {
  EXPECT_TRUE(Frame());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(Frame());
  EXPECT_FLOAT_EQ(platform_->FrameDelta(), 1.f / 60.f);  // headless steps are fixed
}

}  // namespace
}  // namespace engine
