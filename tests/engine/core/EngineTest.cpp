// One Engine::Step runs its phases in a fixed order, with or without a
// platform; Reset leaves a clean slate.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using coretest::AddProbe;
using coretest::Calls;
using coretest::Probe;
using engine::GameObject;

// Writes each platform call into the same log as the probes, so engine phases and component hooks
// can be compared as one list. Setting quit makes PollEvents return false.
class FakePlatform : public engine::Platform {
 public:
  bool quit = false;
  bool PollEvents() override {
    Calls().push_back("events");
    return !quit;
  }
  void UpdateInput() override { Calls().push_back("input"); }
  void Render() override { Calls().push_back("render"); }
  void Present() override { Calls().push_back("present"); }
  float FrameDelta() override { return 1.f / 60.f; }
};

// Stands for the animation phase in the log; WantsAnimationUpdate returns true so that the engine
// calls it there.
class Animated : public engine::Component {
 protected:
  void AnimationUpdate() override { Calls().push_back("animation"); }
  bool WantsAnimationUpdate() const override { return true; }
};

class EngineStep : public coretest::CoreTest {
 protected:
  void TearDown() override {
    // The platform goes before the base class resets the engine, so later tests run without one.
    engine::Engine::Get().SetPlatform(nullptr);
    CoreTest::TearDown();
  }
};

TEST_F(EngineStep, RunsThePhasesInFrameOrder) {
  auto platform = std::make_unique<FakePlatform>();
  // The engine takes ownership of the platform, so a plain pointer is kept to set quit later.
  FakePlatform* fake = platform.get();
  engine::Engine::Get().SetPlatform(std::move(platform));

  GameObject* g = GameObject::Create("G");
  Probe* probe = AddProbe(g, "G");
  g->AddComponent<Animated>();
  engine::StartRoutine(
      probe, [] { return true; }, [] { Calls().push_back("routine"); });
  // A delay of 0 makes the call due in this very step, so it shows up beside the routine and the
  // tween.
  engine::Invoke(probe, "Ping", 0);
  engine::Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1.f).OnStart([] { Calls().push_back("tween"); });
  // D destroys itself in its Update, which puts the destroy phase into the log. The action can be
  // set after AddProbe because no Update runs before the next Step.
  AddProbe(GameObject::Create("D"), "D")->onUpdate = [](Probe& self) { engine::Destroy(self.gameObject()); };
  Calls().clear();

  EXPECT_TRUE(engine::Engine::Get().Step(1.f / 60.f));
  // Both Starts come before the first Update, and destroyed objects are gone before rendering.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"events", "input", "G.Start", "D.Start", "G.Update",
                                               "D.Update", "routine", "G.Ping", "tween", "animation",
                                               "D.OnDisable", "D.OnDestroy", "render", "present"}));
  // Step passes the platform's wish to quit on to its caller as false.
  fake->quit = true;
  EXPECT_FALSE(engine::Engine::Get().Step(1.f / 60.f));
}

TEST_F(EngineStep, TimeAdvancesByScaledDeltaAndResetClearsEverything) {
  engine::Time::timeScale = 0.5f;
  engine::Engine::Get().Step(0.2f);
  // 0.2 s at half speed is 0.1 s.
  EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.1f);
  engine::Engine::Get().Step(-1.f);  // a bad delta counts as no time
  EXPECT_FLOAT_EQ(engine::Time::time, 0.1f);
  // The step with the bad delta still counts as a frame, although time stayed at 0.1.
  EXPECT_EQ(engine::Time::frameCount, 2);

  Probe* probe = AddProbe(GameObject::Create("G"), "G");
  engine::Invoke(probe, "Ping", 1);
  engine::Engine::Get().Reset();
  EXPECT_TRUE(engine::Scene::Active().roots().empty());
  EXPECT_EQ(engine::Time::frameCount, 0);
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  // 90 headless frames last 1.5 s, longer than the 1 s delay of the Ping, so a call that outlived
  // Reset would show up. The probe itself is gone and must not be used after Reset.
  engine::Engine::Get().Run(90);
  EXPECT_EQ(engine::Time::frameCount, 90);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "G.Ping"), 0);
}

}  // namespace

namespace {

// A component with no Update of its own.
class Quiet : public engine::Component {};

// The update list is kept from frame to frame; every change of the
// hierarchy still shows in the next frame's order: reordering, reparenting,
// switching off and on, and objects made during an Update.
TEST_F(EngineStep, UpdateOrderFollowsTheHierarchyFromFrameToFrame) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  AddProbe(a, "A");
  Probe* pb = AddProbe(b, "B");
  a->AddComponent<Quiet>();
  // Steps one frame and returns just the Update entries, in order. The size check comes first
  // because c.size() - 7 would wrap around for shorter entries such as "|".
  const auto updates = [] {
    Calls().clear();
    engine::Engine::Get().Step(1.f / 60.f);
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.size() > 7 && c.compare(c.size() - 7, 7, ".Update") == 0) out.push_back(c);
    return out;
  };
  using List = std::vector<std::string>;
  EXPECT_EQ(updates(), (List{"A.Update", "B.Update"}));
  EXPECT_EQ(updates(), (List{"A.Update", "B.Update"}));
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(updates(), (List{"B.Update", "A.Update"}));
  a->transform()->SetParent(b->transform());
  // A is now a child of B and B is the only root, so moving B last changes nothing: a parent
  // updates before its children.
  b->transform()->SetAsLastSibling();
  EXPECT_EQ(updates(), (List{"B.Update", "A.Update"}));
  b->SetActive(false);
  // Switching B off silences A as well, since A sits below it.
  EXPECT_EQ(updates(), List{});
  b->SetActive(true);
  pb->SetEnabled(false);
  // Disabling the component stops that one alone; its object stays active, so the child A still
  // updates.
  EXPECT_EQ(updates(), List{"A.Update"});
  pb->SetEnabled(true);
  pb->onUpdate = [](Probe& self) {
    AddProbe(GameObject::Create("C", self.transform()), "C");
    self.onUpdate = nullptr;
  };
  // C is created during B's Update and has to wait for the next frame. It then comes after A, the
  // older child of B.
  EXPECT_EQ(updates(), (List{"B.Update", "A.Update"}));
  EXPECT_EQ(updates(), (List{"B.Update", "A.Update", "C.Update"}));
}

}  // namespace

namespace {

// The update list is kept while nothing changes; an Update that switches
// off, disables or destroys what comes later in the list still stops that
// later Update in the same frame.
TEST_F(EngineStep, ChangesMadeByAnUpdateStopLaterUpdatesInTheSameFrame) {
  // Each action is a plain function pointer, so the lambdas in the table cannot capture; what they
  // act on is passed in.
  struct Case {
    const char* name;
    void (*act)(GameObject* parent, GameObject* child, Probe* probe);
  };
  const Case cases[] = {
      {"parent switched off", [](GameObject* parent, GameObject*, Probe*) { parent->SetActive(false); }},
      {"object switched off", [](GameObject*, GameObject* child, Probe*) { child->SetActive(false); }},
      {"component disabled", [](GameObject*, GameObject*, Probe* probe) { probe->SetEnabled(false); }},
      {"object destroyed", [](GameObject*, GameObject* child, Probe*) { engine::Destroy(child); }},
      {"component destroyed", [](GameObject*, GameObject*, Probe* probe) { engine::Destroy(probe); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so each needs its own reset to drop the objects of the case
    // before.
    engine::Engine::Get().Reset();
    Probe* first = AddProbe(GameObject::Create("First"), "First");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    Probe* later = AddProbe(child, "Later");
    // A few frames without changes let the update list settle, so the action below hits a list
    // that was kept rather than one just built.
    for (int i = 0; i < 3; ++i) coretest::Frame();
    first->onUpdate = [&c, parent, child, later](Probe&) { c.act(parent, child, later); };
    Calls().clear();
    coretest::Frame();
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Later.Update"), 0);
    // Shows that the frame did run its updates, so the zero above is not due to an idle step.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "First.Update"), 1);
  }
}

}  // namespace
