// Game time, delayed invocation by name, waiting routines and the seeded
// random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using coretest::AddProbe;
using coretest::Calls;
using coretest::Frame;
using coretest::Probe;
using engine::GameObject;

// Tests what the engine does over time by stepping frames of 1/60 second and looking at which
// frame a call lands on. Probes write their pings to the shared Calls() log, where PingFrame finds
// the frame, while routines report through captured locals. Invoke looks methods up by name, so
// Ping is registered here during static initialisation, before a test runs. The random source and
// the component registry are checked at the end without the fixture.
const bool kProbeRegistered = engine::RegisterComponent<Probe>("CoreTestProbe", {{"Ping", &Probe::Ping}});

// Inherits Ping from Probe's registration without registering it again.
class LateProbe : public Probe {};

class Timing : public coretest::CoreTest {};

// The frame (1-based) on which the first "<tag>.Ping" appears, 0 if none.
int PingFrame(const std::string& tag) {
  // Counts frame marks until the ping turns up: "|", "|", "One.Ping" gives 2. A ping logged before
  // the first mark also gives 0, and clearing Calls() between frames would shift the result.
  int frame = 0;
  for (const std::string& call : Calls()) {
    if (call == "|") ++frame;
    if (call == tag + ".Ping") return frame;
  }
  return 0;
}

TEST_F(Timing, InvokeRunsOnTheFrameItIsDue) {
  ASSERT_TRUE(kProbeRegistered);
  struct Case {
    const char* tag;
    float seconds;
    int frame;
  };
  // At 60 frames a second, 0.5 s falls due on frame 30 and 2 s on frame 120, so 130 frames cover
  // every case. Zero and negative delays wait for the first frame instead of running inside
  // Invoke.
  const Case cases[] = {{"Zero", 0.f, 1},   {"Negative", -3.f, 1}, {"Tick", 1.f / 60.f, 1},
                        {"Half", 0.5f, 30}, {"One", 1.f, 60},      {"Two", 2.f, 120}};
  GameObject* holder = GameObject::Create("Holder");
  for (const Case& c : cases) engine::Invoke(AddProbe(holder, c.tag), "Ping", c.seconds);
  Calls().clear();
  for (int i = 0; i < 130; ++i) Frame();
  for (const Case& c : cases) EXPECT_EQ(PingFrame(c.tag), c.frame) << c.tag;
  EXPECT_NEAR(engine::Time::time, 130.f / 60.f, 1e-4);
  EXPECT_EQ(engine::Time::frameCount, 130);
}

TEST_F(Timing, UnknownMethodLogsOneErrorNamingClassAndMethod) {
  Probe* p = AddProbe(GameObject::Create("A"), "A");
  engine::Invoke(p, "Foo", 0.1f);
  EXPECT_FALSE(engine::IsInvoking(p, "Foo"));
  ASSERT_EQ(engine::Log::CapturedErrors(), 1);
  EXPECT_EQ(engine::Log::CapturedErrors("Invoke: CoreTestProbe has no invocable method \"Foo\""), 1);
  // Ten frames pass the 0.1 s delay, which is six frames, so a call queued in spite of the error
  // would show up.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(engine::Log::CapturedErrors(), 1);
}

TEST_F(Timing, MethodRegisteredByABaseClassIsFoundForSubclasses) {
  auto late = std::make_unique<LateProbe>();
  late->tag = "Late";
  auto* p = GameObject::Create("A")->AttachComponent(std::move(late));
  engine::Invoke(p, "Ping", 0);
  Frame();
  EXPECT_EQ(PingFrame("Late"), 1);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

TEST_F(Timing, CancelInvokeByMethodOrAll) {
  GameObject* holder = GameObject::Create("Holder");
  Probe* one = AddProbe(holder, "One");
  Probe* two = AddProbe(holder, "Two");
  // Two pings wait on the same probe, due on frames 12 and 24; CancelInvoke without a name must
  // drop both and leave the other probe's alone. An empty name asks IsInvoking about any method.
  engine::Invoke(one, "Ping", 0.2f);
  engine::Invoke(one, "Ping", 0.4f);
  engine::Invoke(two, "Ping", 0.2f);
  EXPECT_TRUE(engine::IsInvoking(one, "Ping"));
  EXPECT_TRUE(engine::IsInvoking(one, ""));
  engine::CancelInvoke(one);
  EXPECT_FALSE(engine::IsInvoking(one, ""));
  EXPECT_TRUE(engine::IsInvoking(two, "Ping"));
  engine::CancelInvoke(two, "Ping");
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(PingFrame("One") + PingFrame("Two"), 0);
}

TEST_F(Timing, RoutineTestsOncePerFrameFromTheNextFrameAndResumesOnce) {
  Probe* p = AddProbe(GameObject::Create("A"), "A");
  int tests = 0;
  int resumed = 0;
  bool open = false;
  engine::StartRoutine(
      p,
      [&] {
        ++tests;
        return open;
      },
      [&] { ++resumed; });
  EXPECT_EQ(tests, 0);
  Frame();
  Frame();
  EXPECT_EQ(tests, 2);
  // The condition has failed on frames 1 and 2. It holds on frame 3, which resumes the routine and
  // ends it, so frame 4 adds neither a test nor a resume.
  open = true;
  Frame();
  Frame();
  EXPECT_EQ(tests, 3);
  EXPECT_EQ(resumed, 1);

  const uint64_t stopped = engine::StartRoutine(
      p, [] { return true; }, [&] { ++resumed; });
  engine::StopRoutine(stopped);
  Frame();
  EXPECT_EQ(resumed, 1);
}

TEST_F(Timing, RoutineStartedInsideThenWaitsForTheNextFrame) {
  Probe* p = AddProbe(GameObject::Create("A"), "A");
  std::vector<int64_t> frames;
  engine::StartRoutine(
      p, [] { return true; },
      [&] {
        frames.push_back(engine::Time::frameCount);
        engine::StartRoutine(
            p, [] { return true; }, [&] { frames.push_back(engine::Time::frameCount); });
      });
  Frame();
  Frame();
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(Timing, ZeroTimeScalePausesGameTimeAndInvocations) {
  Probe* p = AddProbe(GameObject::Create("A"), "A");
  engine::Invoke(p, "Ping", 0.1f);
  engine::Time::timeScale = 0;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(engine::Time::time, 0.f);
  EXPECT_EQ(engine::Time::deltaTime, 0.f);
  EXPECT_EQ(PingFrame("A"), 0);
  engine::Time::timeScale = 1;
  // The 30 paused frames added no game time, so the 0.1 s delay still needs its full six frames,
  // and the ping lands on frame 30 + 6 = 36.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(PingFrame("A"), 36);
}

TEST(Random, SameSeedSameNumbersAndRangesHold) {
  const auto draw = [](uint64_t seed) {
    engine::Random::Seed(seed);
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(engine::Random::Range(0, 1000));
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));

  struct Case {
    int min, maxExclusive;
    std::set<int> all;
  };
  // The upper bound is left out, so 0 to 3 gives 0, 1 and 2. An empty range (4, 4) or a reversed
  // one (9, 1) gives the lower bound.
  const Case cases[] = {{0, 3, {0, 1, 2}}, {-2, 0, {-2, -1}}, {5, 6, {5}}, {4, 4, {4}}, {9, 1, {9}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(engine::Random::Range(c.min, c.maxExclusive));
    EXPECT_EQ(seen, c.all) << c.min << ".." << c.maxExclusive;
  }
  for (int i = 0; i < 300; ++i) {
    const float f = engine::Random::Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  EXPECT_EQ(engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1),
            std::numeric_limits<int>::min());
}

TEST(ComponentRegistry, TypeNamesComeFromTheRegistryAndDuplicatesAreRefused) {
  const Probe probe;
  EXPECT_STREQ(probe.TypeName(), "CoreTestProbe");
  const LateProbe late;
  // LateProbe has no registration of its own and still reports its own class name, although Invoke
  // finds Ping through its base.
  EXPECT_STREQ(late.TypeName(), "LateProbe");
  engine::Log::StartCapture();
  EXPECT_FALSE(engine::RegisterComponent<LateProbe>("CoreTestProbe"));
  EXPECT_EQ(engine::Log::CapturedErrors("registered twice"), 1);
  engine::Log::StopCapture();
  // The refused registration must leave the first entry in place, still pointing to Probe.
  EXPECT_EQ(engine::ComponentRegistry::Find("CoreTestProbe")->type, std::type_index(typeid(Probe)));
}

}  // namespace
