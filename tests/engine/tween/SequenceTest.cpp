/*
 * Checks sequences: several tweens, pauses and callbacks laid on one timeline and played as a
 * unit. Each test builds a sequence from named tweens, advances time by hand, and then compares
 * the values reached and the times recorded. Values, start times and completion times live in maps
 * keyed by name, and the tweens' lambdas write to them through the fixture. A sequence can be
 * changed only until its first update, so tests build it fully before they step.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

// Drives the tween phase with a clock, and records when named things happen.
class SequenceTest : public tweentest::TweenFixture {
 protected:
  // The clock moves first, so a callback fired inside Update records the time at the end of that
  // frame.
  void Step(float dt) {
    clock += dt;
    Tweens::Update(dt);
  }
  // The default step of 1/8 s is exact in binary, so recorded times can be compared for equality.
  // The small margin stops rounding in other steps from adding an extra frame.
  void Run(float seconds, float dt = 0.125f) {
    const float end = clock + seconds;
    while (clock < end - 1e-6f) Step(dt);
  }
  // A linear tween of values[name] from its current value to end.
  Tween Value(const std::string& name, float end, float duration) {
    // Reading through operator[] creates the entry as 0, so a name missing from the map shows that
    // its tween never started. Tests use this with values.count.
    return Tweens::To([this, name] { return values[name]; }, [this, name](float v) { values[name] = v; }, end,
                      duration)
        .SetEase(Ease::Linear)
        .OnStart([this, name] { started[name].push_back(clock); })
        .OnComplete([this, name] { completed[name].push_back(clock); });
  }
  // Marks share the map of tween start times, so a mark needs a name that no tween in the test
  // uses.
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { started[name].push_back(clock); };
  }

  float clock = 0;
  std::map<std::string, float> values;
  std::map<std::string, std::vector<float>> started;
  std::map<std::string, std::vector<float>> completed;
};

TEST_F(SequenceTest, TimelineOfAppendJoinInsertAndIntervals) {
  Sequence s = Tweens::MakeSequence();
  // Before the last call: a runs 0 to 1, b 0 to 0.5, the pause ends at 1.5, c runs 1.5 to 2.5, d
  // 0.25 to 0.5, "half" sits at 0.5 and "end" at 2.5. PrependInterval(1) then moves everything
  // already placed by 1 s, so the whole lasts 3.5 s.
  s.Append(Value("a", 1, 1))
      .Join(Value("b", 1, 0.5f))
      .AppendInterval(0.5f)
      .Append(Value("c", 1, 1))
      .Insert(0.25f, Value("d", 1, 0.25f))
      .AppendCallback(Mark("end"))
      .InsertCallback(0.5f, Mark("half"))
      .PrependInterval(1);
  s.OnComplete(Mark("sequence done"));
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);

  Run(1.5f);
  EXPECT_FLOAT_EQ(values["a"], 0.5f);
  EXPECT_FLOAT_EQ(values["b"], 1);
  EXPECT_FLOAT_EQ(values["c"], 0);  // not reached yet: untouched
  Run(2.5f);

  const std::map<std::string, std::vector<float>> expectStart = {{"a", {1}},
                                                                 {"b", {1}},
                                                                 {"c", {2.5f}},
                                                                 {"d", {1.25f}},
                                                                 {"half", {1.5f}},
                                                                 {"end", {3.5f}},
                                                                 {"sequence done", {3.5f}}};
  EXPECT_EQ(started, expectStart);
  const std::map<std::string, std::vector<float>> expectComplete = {
      {"a", {2}}, {"b", {1.5f}}, {"c", {3.5f}}, {"d", {1.5f}}};
  EXPECT_EQ(completed, expectComplete);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayPostponesTheWholeTimeline) {
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("a", 1, 1)).SetDelay(0.5f);
  Run(0.375f);
  EXPECT_TRUE(started.empty());
  // The clock is now 1.0, which is 0.5 s after the delay ended and so halfway through a.
  Run(0.625f);
  EXPECT_EQ(started["a"], std::vector<float>{0.5f});
  EXPECT_FLOAT_EQ(values["a"], 0.5f);
}

// The hint icon's wiggle: a pause, four turns, repeated without end. Each
// pass starts from the values of the first pass, and callbacks run once a pass.
TEST_F(SequenceTest, EndlessLoopRestartsFromTheBeginning) {
  values["angle"] = 0;
  Sequence s = Tweens::MakeSequence();
  // One pass is 2 + 0.125 + 0.25 + 0.25 + 0.125 = 2.75 s. The last turn ends at 0, where the first
  // began, so the restart shows no jump.
  s.AppendInterval(2)
      .Append(Value("angle", 10, 0.125f))
      .Append(Value("angle", -10, 0.25f))
      .Append(Value("angle", 10, 0.25f))
      .Append(Value("angle", 0, 0.125f))
      .InsertCallback(2, Mark("wiggle"))
      .SetLoops(-1);
  s.OnComplete(Mark("never"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);

  Run(2.125f);
  EXPECT_FLOAT_EQ(values["angle"], 10);
  Run(0.25f);
  EXPECT_FLOAT_EQ(values["angle"], -10);
  Run(0.625f);  // into the second pass's pause: back at rest
  EXPECT_FLOAT_EQ(values["angle"], 0);
  // Brings the clock to 10.375 = 3 * 2.75 + 2.125, the end of the first turn in the fourth pass.
  Run(2.75f * 3 + 2.125f - 3);  // the first turn's end, three passes later
  EXPECT_FLOAT_EQ(values["angle"], 10);
  EXPECT_EQ(started["wiggle"], (std::vector<float>{2, 4.75f, 7.5f, 10.25f}));
  EXPECT_EQ(started.count("never"), 0u);

  // A long frame that crosses a loop end carries its overshoot into the
  // next pass, still running the callbacks of every pass it crosses.
  Step(2.75f * 2);
  // The clock is 15.875, again 2.125 s into a pass. The frame crossed the marks at 13 and 15.75,
  // which makes six; both were recorded at the frame's end, so only their number is checked.
  EXPECT_FLOAT_EQ(values["angle"], 10);
  EXPECT_EQ(started["wiggle"].size(), 6u);
}

TEST_F(SequenceTest, NestedCallbacksRunOnEveryPass) {
  int faded = 0, moved = 0;
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("alpha", 1, 0.5f).OnComplete([&] { ++faded; }))
      .Append(Value("x", 5, 1).OnUpdate([&] { ++moved; }))
      .SetLoops(-1);
  // Three passes of 1.5 s, stopping exactly on a loop end.
  Run(1.5f * 3, 0.25f);
  EXPECT_EQ(faded, 3);
  EXPECT_EQ(moved, 3 * 5);  // at its start, three frames between, at its end
  // The fourth pass has begun: both values are back at their start.
  EXPECT_FLOAT_EQ(values["alpha"], 0);
  EXPECT_FLOAT_EQ(values["x"], 0);
}

TEST_F(SequenceTest, KillByIdMidRunStopsEverythingWithoutCompleting) {
  Tween inner = Value("a", 1, 1);
  Sequence s = Tweens::MakeSequence();
  s.Append(inner).Append(Value("b", 1, 1)).SetId("PanelAnimation");
  s.OnComplete(Mark("done"));
  Run(0.5f);
  // The id belongs to the sequence, so the count is 1 although a tween inside it was running too.
  EXPECT_EQ(Tweens::Kill("PanelAnimation"), 1);
  Run(2);
  EXPECT_FLOAT_EQ(values["a"], 0.5f);
  // b was never reached, so not even its start value was read.
  EXPECT_EQ(values.count("b"), 0u);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(started.count("done"), 0u);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsWhatIsLeftOnce) {
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("a", 1, 1)).AppendCallback(Mark("cb")).Append(Value("b", 2, 1));
  s.OnComplete(Mark("done"));
  Run(0.5f);
  // Finishing early plays the rest in one go: a jumps to 1, the callback runs, b goes to 2, then
  // the sequence completes. The second call finds nothing left to do.
  s.Kill(true);
  s.Kill(true);
  Run(1);
  EXPECT_FLOAT_EQ(values["a"], 1);
  EXPECT_FLOAT_EQ(values["b"], 2);
  EXPECT_EQ(started["cb"].size(), 1u);
  EXPECT_EQ(started["done"].size(), 1u);
}

TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstUpdate) {
  Sequence s = Tweens::MakeSequence();
  s.OnComplete(Mark("done"));
  Step(1 / 60.f);
  EXPECT_EQ(started["done"].size(), 1u);
}

TEST_F(SequenceTest, TweenWhoseTargetDiesDropsOutSilently) {
  auto owner = std::make_unique<Object>();
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("a", 1, 1).SetTarget(owner.get())).Append(Value("b", 1, 1));
  s.OnComplete(Mark("done"));
  Run(0.5f);
  // Dies halfway through a: a stays at 0.5 without completing, while b and the sequence's own
  // completion go on.
  owner.reset();
  Run(2);
  EXPECT_FLOAT_EQ(values["a"], 0.5f);
  EXPECT_EQ(completed.count("a"), 0u);
  EXPECT_FLOAT_EQ(values["b"], 1);
  EXPECT_EQ(started["done"].size(), 1u);
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
  Sequence s = Tweens::MakeSequence();
  // Runs on the first update, at time 0, before a gets its turn; the sequence must therefore
  // survive being killed while it is being played.
  s.AppendCallback([&] { s.Kill(); }).Append(Value("a", 1, 1));
  s.OnComplete(Mark("done"));
  Run(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(values.count("a"), 0u);
  EXPECT_EQ(started.count("done"), 0u);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("a", 1, 1)).Append(Value("b", 1, 1)).SetLoops(2, LoopType::Yoyo);
  // On the way back the last tween is undone first: at 3 s b has returned to 0 and a is still at
  // 1.
  Run(3);  // one pass forward, then halfway back
  EXPECT_FLOAT_EQ(values["a"], 1);
  EXPECT_FLOAT_EQ(values["b"], 0);
  Run(1);
  EXPECT_FLOAT_EQ(values["a"], 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CannotBeChangedOnceItPlaysOrHoldAPlayingTween) {
  Tween playing = Value("p", 1, 1);
  Sequence s = Tweens::MakeSequence();
  s.Append(Value("a", 1, 1));
  // Starts both the sequence and the lone tween, which is what makes the appends below invalid.
  Step(0.25f);
  s.Append(Value("late", 1, 1));
  Sequence other = Tweens::MakeSequence();
  other.Append(playing).Append(other).Append(Tween{});
  // One error each for adding to a started sequence, adding a started tween, adding a sequence to
  // itself and adding an empty tween. The durations below show that none of them left a trace.
  EXPECT_EQ(Log::CapturedErrors("Sequence::Append"), 4);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  EXPECT_FLOAT_EQ(other.Duration(), 0);
  Run(1);
  EXPECT_FLOAT_EQ(values["p"], 1);  // still plays on its own
}

}  // namespace
}  // namespace engine
