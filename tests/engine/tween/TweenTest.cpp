#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

// A float to animate and a record of the callbacks it saw.
struct Probe {
  float value = 0;
  std::vector<std::string> calls;

  Tween To(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .OnStart([this] { calls.push_back("start"); })
        .OnComplete([this] { calls.push_back("complete"); });
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
};

class TweenTest : public tweentest::TweenFixture {
 protected:
  static void Run(float seconds, float dt) {
    for (float t = 0; t < seconds; t += dt) Tweens::Update(dt);
  }
};

TEST_F(TweenTest, PlaysFromStartToEndAndCompletesOnce) {
  Probe p;
  Tween t = p.To(10, 1).SetEase(Ease::Linear);
  const float expected[] = {2.5f, 5, 7.5f, 10};
  for (float e : expected) {
    Tweens::Update(0.25f);
    EXPECT_FLOAT_EQ(p.value, e);
  }
  EXPECT_FALSE(t.IsActive());
  Run(1, 0.25f);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Probe p;
  p.To(1, 1);
  Tweens::Update(0.5f);
  EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Probe p;
  Tween t = p.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Tweens::Update(0.25f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(p.calls.empty());
  p.value = 6;  // changed while the tween waits
  Tweens::Update(0.25f);
  EXPECT_EQ(p.calls, std::vector<std::string>{"start"});
  EXPECT_FLOAT_EQ(p.value, 6);
  Tweens::Update(0.5f);
  EXPECT_FLOAT_EQ(p.value, 8);
}

TEST_F(TweenTest, ZeroAndNegativeDurationsCompleteOnTheFirstUpdate) {
  for (float duration : {0.f, -2.f}) {
    Probe p;
    p.To(3, duration);
    EXPECT_FLOAT_EQ(p.value, 0);  // nothing happens before the tween phase
    Tweens::Update(1 / 60.f);
    EXPECT_FLOAT_EQ(p.value, 3);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"start", "complete"}));
  }
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  Probe a, b;
  Tween ta = a.To(10, 1).SetEase(Ease::Linear);
  Tween tb = b.To(10, 1).SetEase(Ease::Linear);
  Tweens::Update(0.5f);
  ta.Kill();
  tb.Kill(true);
  tb.Kill(true);
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(a.value, 5);
  EXPECT_EQ(a.Count("complete"), 0);
  EXPECT_FLOAT_EQ(b.value, 10);
  EXPECT_EQ(b.Count("complete"), 1);
  EXPECT_FALSE(ta.IsActive());
}

TEST_F(TweenTest, KillByIdAndByTarget) {
  Object owner;
  Probe a, b, c, d;
  a.To(1, 1).SetId("FillBarUpdate");
  b.To(1, 1).SetId("FillBarUpdate");
  c.To(1, 1).SetTarget(&owner);
  Tween plain = d.To(1, 1);  // no id: an empty id never matches it
  EXPECT_TRUE(Tweens::IsTweening("FillBarUpdate"));
  EXPECT_EQ(Tweens::Kill(""), 0);
  EXPECT_EQ(Tweens::Kill("FillBarUpdate"), 2);
  EXPECT_FALSE(Tweens::IsTweening("FillBarUpdate"));
  EXPECT_EQ(Tweens::KillTarget(&owner, true), 1);
  EXPECT_EQ(c.Count("complete"), 1);
  EXPECT_EQ(a.Count("complete"), 0);
  EXPECT_TRUE(plain.IsActive());
  plain.Kill();
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  auto owner = std::make_unique<Object>();
  int sets = 0, updates = 0;
  bool completed = false;
  Tween t = Tweens::To([] { return 0.f; }, [&](float) { ++sets; }, 1, 1)
                .SetTarget(owner.get())
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { completed = true; });
  Tweens::Update(0.25f);
  owner.reset();
  const int setsBefore = sets;
  Run(2, 0.25f);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // inert now
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, Loops) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float played;  // seconds of a 1 s linear tween from 0 to 1
    float value;
    bool active;
  };
  const Case cases[] = {
      {"restart mid-loop", 3, LoopType::Restart, 1.25f, 0.25f, true},
      {"restart done", 3, LoopType::Restart, 3.5f, 1, false},
      {"yoyo coming back", 2, LoopType::Yoyo, 1.25f, 0.75f, true},
      {"yoyo done", 2, LoopType::Yoyo, 2.5f, 0, false},
      {"endless restart", -1, LoopType::Restart, 7.75f, 0.75f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe p;
    Tween t = p.To(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Run(c.played, 0.25f);
    EXPECT_FLOAT_EQ(p.value, c.value);
    EXPECT_EQ(t.IsActive(), c.active);
    EXPECT_EQ(p.Count("start"), 1);
    EXPECT_EQ(p.Count("complete"), c.active ? 0 : 1);
    Tweens::Clear();
  }
}

TEST_F(TweenTest, OvershootCarriesIntoTheNextLoop) {
  Probe p;
  p.To(1, 1).SetEase(Ease::Linear).SetLoops(-1);
  Tweens::Update(0.75f);
  Tweens::Update(0.5f);  // 0.25 s past the end of the first loop
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  Tweens::Update(10.5f);  // several loops at once
  EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST_F(TweenTest, TweenMadeDuringUpdateStartsOnTheNextFrame) {
  Probe first, second;
  first.To(1, 0.25f).OnComplete([&] { second.To(1, 1).SetEase(Ease::Linear); });
  Tweens::Update(0.25f);
  EXPECT_FLOAT_EQ(second.value, 0);
  EXPECT_TRUE(second.calls.empty());
  Tweens::Update(0.25f);
  EXPECT_FLOAT_EQ(second.value, 0.25f);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  Probe a, b, c;
  Tween tb = b.To(1, 1);
  Tween tc = c.To(1, 1);
  Tween ta = a.To(1, 1);
  // B kills C before C's turn in the same frame; A kills itself and
  // completes B, which already ran this frame.
  ta.OnUpdate([&] {
    ta.Kill();
    tb.Kill(true);
    Tweens::KillTarget(nullptr);
  });
  tb.OnUpdate([&] { tc.Kill(); });
  Tweens::Update(0.25f);
  Run(1, 0.25f);
  EXPECT_FALSE(ta.IsActive() || tb.IsActive() || tc.IsActive());
  EXPECT_EQ(a.Count("complete"), 0);
  EXPECT_EQ(b.Count("complete"), 1);
  EXPECT_EQ(c.Count("start"), 0);

  // Clearing everything from a callback, and a tween holding its own handle.
  Probe d;
  Tween td = d.To(1, 1);
  td.OnUpdate([td] { Tweens::Clear(); });
  Tweens::Update(0.25f);
  EXPECT_FALSE(td.IsActive());
}

// A callback that destroys another tween's target in the middle of the
// tween phase: the later tween must not write through it in that same frame.
TEST_F(TweenTest, TargetDestroyedByAnEarlierCallbackInTheSameFrameStopsTheLaterTween) {
  auto owner = std::make_unique<Object>();
  Probe first, second;
  Tween early = first.To(1, 1);
  Tween late = second.To(1, 1).SetEase(Ease::Linear).SetTarget(owner.get());
  Tweens::Update(0.25f);  // both play once, the target alive
  early.OnUpdate([&owner] { owner.reset(); });
  Tweens::Update(0.25f);
  EXPECT_FLOAT_EQ(second.value, 0.25f);
  EXPECT_EQ(second.Count("complete"), 0);
  EXPECT_FALSE(late.IsActive());
}

// Finished tweens' slots are reused: an old handle must not reach the new
// tween in its slot, and a tween made later still wins over an older one of
// the same value wherever their slots lie (both orders of making them).
TEST_F(TweenTest, OldHandlesStayInertAndTheLaterTweenWinsInAReusedSlot) {
  for (bool finishedFirst : {true, false}) {
    SCOPED_TRACE(finishedFirst ? "finished one made first" : "finished one made second");
    Probe p;
    const auto to = [&p](float end) {
      return Tweens::To([&p] { return p.value; }, [&p](float v) { p.value = v; }, end, 1)
          .SetEase(Ease::Linear);
    };
    Tween done, older;
    if (finishedFirst) done = p.To(1, 0.25f).SetId("Old");
    older = to(-10);
    if (!finishedFirst) done = p.To(1, 0.25f).SetId("Old");
    Tweens::Update(0.25f);  // `done` finishes and its slot goes free
    ASSERT_FALSE(done.IsActive());
    Tween later = to(10);  // takes the freed slot
    done.Kill();
    done.Pause();
    done.SetEase(Ease::InBack).SetLoops(-1);
    EXPECT_EQ(done.Id(), "");
    EXPECT_FALSE(Tweens::IsTweening("Old"));
    Tweens::Update(0.5f);
    EXPECT_TRUE(older.IsActive() && later.IsActive());
    // `older` moves on first (from 1, where `done` left the value, or from 0
    // when it ran before `done`), then `later` starts from there and has the last word.
    const float olderStart = finishedFirst ? 1.f : 0.f;
    const float olderValue = olderStart + (-10 - olderStart) * 0.75f;
    EXPECT_FLOAT_EQ(p.value, olderValue + (10 - olderValue) * 0.5f);
    Tweens::Clear();
  }
}

TEST_F(TweenTest, PauseHoldsTheTween) {
  Probe p;
  Tween t = p.To(1, 1).SetEase(Ease::Linear);
  Tweens::Update(0.25f);
  t.Pause();
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Tweens::Update(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenTest, MissingPartsMakeInertTweens) {
  Tween t = Tweens::To(
      std::function<float()>{}, [](float) {}, 1, 1);
  Tween m = Tweens::Move(nullptr, {1, 1, 0}, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(m.IsActive());
  EXPECT_EQ(Log::CapturedErrors(), 2);
  t.SetEase(Ease::Linear).SetLoops(-1).OnComplete([] {}).Kill(true);  // all harmless
}

TEST(CatmullRom, PassesThroughEveryPointAndEndsExactly) {
  const std::vector<Vector3> points = {{0, 0, 0}, {2, 3, 0}, {5, 3, 1}, {6, -1, 0}, {6, -1, 0}, {1, -2, 0}};
  EXPECT_EQ(CatmullRom(points, 0), points.front());
  EXPECT_EQ(CatmullRom(points, 1), points.back());
  EXPECT_EQ(CatmullRom(points, 2), points.back());
  std::vector<Vector3> samples;
  for (int i = 0; i <= 2000; ++i) samples.push_back(CatmullRom(points, i / 2000.f));
  for (const Vector3& p : points) {
    float nearest = 1e9f;
    for (const Vector3& s : samples) nearest = std::min(nearest, Vector3::Distance(s, p));
    EXPECT_LT(nearest, 0.01f) << p.x << "," << p.y;
  }
  // It curves: halfway along the first bend it is off the straight chord.
  EXPECT_GT(Vector3::Distance(CatmullRom({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.25f), {0.5f, 0.5f, 0}), 0.01f);
}

TEST(CatmullRom, EqualStepsCoverEqualDistance) {
  // A short leg and a long one: a hand moving along it keeps its speed.
  const std::vector<Vector3> points = {{0, 0, 0}, {1, 1, 0}, {9, 2, 0}, {9, 8, 0}};
  float shortest = 1e9f, longest = 0;
  Vector3 previous = CatmullRom(points, 0);
  for (int i = 1; i <= 100; ++i) {
    const Vector3 p = CatmullRom(points, i / 100.f);
    shortest = std::min(shortest, Vector3::Distance(p, previous));
    longest = std::max(longest, Vector3::Distance(p, previous));
    previous = p;
  }
  // Sampling by segment alone would differ by about five times here.
  EXPECT_LT(longest / shortest, 1.25f);
}

TEST(CatmullRom, DegeneratePaths) {
  EXPECT_EQ(CatmullRom({}, 0.5f), Vector3{});
  EXPECT_EQ(CatmullRom({{1, 2, 3}}, 0.5f), (Vector3{1, 2, 3}));
  EXPECT_EQ(CatmullRom({{1, 2, 3}, {1, 2, 3}}, 0.5f), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
