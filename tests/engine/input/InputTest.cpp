/*
 * Pins down how queued touch events become one phase per finger per frame. Tests queue events and
 * then call Input::Update, which is the step that makes them visible; nothing shows before it.
 * What doesn't fit into a frame's single phase waits for the next update. Input is static, so the
 * fixture clears it on both sides of each test and captures the log for the error checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Clear();
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Input::Clear();
  }
  // These helpers only queue an event; the state a test reads changes at the next Input::Update.
  static void Down(int finger, Vector2 p) { Input::Queue({TouchEvent::Kind::Down, finger, p}); }
  static void Move(int finger, Vector2 p) { Input::Queue({TouchEvent::Kind::Move, finger, p}); }
  static void Up(int finger, Vector2 p) { Input::Queue({TouchEvent::Kind::Up, finger, p}); }

  // The phase of each touch this frame, "finger:phase", in touch order.
  static std::vector<std::string> Phases() {
    // Indexed by the phase's number, so the order must match the enum.
    static const char* const kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      out.push_back(std::to_string(t.fingerId) + ":" + kNames[static_cast<int>(t.phase)]);
    }
    return out;
  }
  using Frame = std::vector<std::string>;
};

TEST_F(InputTest, FingerGoesThroughBeganMovedStationaryEndedThenIsDropped) {
  Down(0, {10, 20});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Began"});
  EXPECT_TRUE(Input::GetTouch(0).deltaPosition.IsZero());

  Move(0, {15, 28});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Moved"});
  // The delta is measured from the last frame's position: (15, 28) - (10, 20) = (5, 8).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 8));

  Input::Update();  // nothing happened
  EXPECT_EQ(Phases(), Frame{"0:Stationary"});

  Move(0, {15, 28});  // a move to the same spot is no movement
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Stationary"});

  Up(0, {30, 40});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Ended"});
  // Lifting also moves the finger, so Ended reports where it went up and not where it last rested.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));

  // An ended touch stays for exactly one update, so that code reading once per frame can see it.
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EventsOfOneFrameFoldIntoOnePhase) {
  // A tap shorter than a frame still shows Began, then Ended.
  Down(0, {1, 1});
  // Began and Ended can't share a frame, so the up event is held back until the second update.
  Up(0, {2, 2});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Began"});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Ended"});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(2, 2));
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);

  // Many moves in a frame are one Moved at the last position.
  Down(0, {0, 0});
  Input::Update();
  for (float x : {1.f, 2.f, 3.f}) Move(0, {x, 0});
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Moved"});
  // The three moves add up from the position at the last update, 3 - 0, and not from the last move
  // alone, which would give 1.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
}

TEST_F(InputTest, ADoubleTapWithinOneFrameIsKeptForTheNextFrames) {
  Down(0, {0, 0});
  Up(0, {0, 0});
  Down(0, {5, 5});
  Up(0, {5, 5});
  std::vector<Frame> seen;
  // Four events of one finger need four frames, and the fifth update must find nothing left.
  for (int i = 0; i < 5; ++i) {
    Input::Update();
    seen.push_back(Phases());
  }
  EXPECT_EQ(seen, (std::vector<Frame>{{"0:Began"}, {"0:Ended"}, {"0:Began"}, {"0:Ended"}, {}}));
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
  Down(3, {0, 0});
  Down(1, {9, 9});
  Input::Update();
  EXPECT_EQ(Phases(), (Frame{"3:Began", "1:Began"}));
  // The ended finger keeps its place for this frame. After the next update finger 1 moves up to
  // index 0, so an index doesn't identify a finger across frames.
  Up(3, {0, 0});
  Input::Update();
  EXPECT_EQ(Phases(), (Frame{"3:Ended", "1:Stationary"}));
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"1:Stationary"});
  // FindTouch looks up by finger number and fills in the touch it is given; the return value says
  // whether that finger is present.
  Touch t;
  EXPECT_TRUE(Input::FindTouch(1, t));
  EXPECT_FALSE(Input::FindTouch(3, t));
}

TEST_F(InputTest, CancelAllCancelsEveryTouchAndDropsWhatWasQueued) {
  Down(0, {0, 0});
  Down(1, {1, 1});
  Input::Update();
  Move(0, {50, 50});
  Down(2, {7, 7});  // queued before the focus went away: never shows
  // Drops the queue first in effect: the move to (50, 50) leaves no trace in the position, and
  // finger 2 never begins.
  Input::CancelAll();
  Input::Update();
  EXPECT_EQ(Phases(), (Frame{"0:Canceled", "1:Canceled"}));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);

  // A finger that went down in the same frame as the cancel is canceled too.
  Down(0, {0, 0});
  // After the first update the finger shows Began and its up event still waits. The cancel
  // replaces that pending end, so the finger shows Canceled and not Ended.
  Up(0, {0, 0});
  Input::Update();
  Input::CancelAll();
  Input::Update();
  EXPECT_EQ(Phases(), Frame{"0:Canceled"});
}

TEST_F(InputTest, MovesAndUpsOfAFingerThatIsNotDownAreIgnored) {
  Move(0, {4, 4});  // the mouse hovering
  Up(0, {4, 4});
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OutOfRangeTouchIndexIsAnErrorAndACanceledTouch) {
  // With no touches, even index 0 is out of range. Each call logs one error and still returns a
  // touch, with a phase that callers treat as over.
  for (int index : {-1, 0, 5}) {
    const Touch t = Input::GetTouch(index);
    EXPECT_EQ(t.phase, TouchPhase::Canceled) << index;
  }
  EXPECT_EQ(Log::CapturedErrors("out of range"), 3);
}

TEST_F(InputTest, KeysTextAndBackspacesLastOneFrame) {
  Input::QueueKey("F1");
  // Text queued in pieces within one frame is joined in the order it came.
  Input::QueueText("1");
  Input::QueueText("2");
  Input::QueueBackspace();
  Input::Update();
  EXPECT_TRUE(Input::GetKeyDown("F1"));
  EXPECT_FALSE(Input::GetKeyDown("F2"));
  EXPECT_EQ(Input::typedText(), "12");
  EXPECT_EQ(Input::backspaces(), 1);
  // An update with nothing queued clears keys, text and backspaces, so a key press is seen in one
  // frame only.
  Input::Update();
  EXPECT_FALSE(Input::GetKeyDown("F1"));
  EXPECT_EQ(Input::typedText(), "");
  EXPECT_EQ(Input::backspaces(), 0);
}

}  // namespace
