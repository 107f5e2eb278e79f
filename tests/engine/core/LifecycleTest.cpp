// The order of lifecycle hooks, one scenario per row: each builds a few
// objects, steps frames ("|" in the log) and must leave exactly this log.
#include <gtest/gtest.h>

#include "tests/engine/core/CoreFixture.h"

namespace {

using coretest::AddProbe;
using coretest::Calls;
using coretest::Frame;
using coretest::Probe;
using engine::GameObject;
using engine::Scene;

// Drives the engine's object lifecycle through a table of scenarios and compares the hook calls
// each one leaves with an expected list. A scenario's lambda captures nothing: it works on the
// global active scene and on Calls(), the shared log that takes the probes' hook names, the frame
// marks and a few markers pushed by the scenarios themselves. One test walks the table in order,
// and because scene and log outlive a scenario, it resets the engine and empties the log before
// each run.
struct Scenario {
  const char* name;
  std::function<void()> run;
  std::vector<std::string> expected;
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"a build wakes every component before any OnEnable, Start comes in the first frame",
       [] {
         // No hook runs while the build is open, which is why "end build" is logged before the
         // first Awake. EndBuild then runs the Awakes and after them the OnEnables, in the order
         // the probes were added (A, B, A2). Start keeps that order, but Update goes object by
         // object, so A2 moves ahead of B.
         Scene::Active().BeginBuild();
         GameObject* a = GameObject::Create("A");
         AddProbe(a, "A");
         AddProbe(GameObject::Create("B", a->transform()), "B");
         AddProbe(a, "A2");
         Calls().push_back("end build");
         Scene::Active().EndBuild();
         Frame();
       },
       {"end build", "A.Awake", "B.Awake", "A2.Awake", "A.OnEnable", "B.OnEnable", "A2.OnEnable", "|",
        "A.Start", "B.Start", "A2.Start", "A.Update", "A2.Update", "B.Update"}},

      {"a component added later wakes at once and starts before its first Update",
       [] {
         AddProbe(GameObject::Create("A"), "A");
         Frame();
         Frame();
       },
       {"A.Awake", "A.OnEnable", "|", "A.Start", "A.Update", "|", "A.Update"}},

      {"an inactive object waits for its first activation to wake",
       [] {
         GameObject* a = GameObject::Create("A");
         // Must come before AddProbe: a probe added to an active object wakes at once, and the log
         // would open with A.Awake instead of the first frame.
         a->SetActive(false);
         AddProbe(a, "A");
         Frame();
         a->SetActive(true);
         Frame();
       },
       {"|", "A.Awake", "A.OnEnable", "|", "A.Start", "A.Update"}},

      {"deactivating a parent disables its children; they get no Update until it is back",
       [] {
         GameObject* parent = GameObject::Create("P");
         AddProbe(GameObject::Create("C", parent->transform()), "C");
         Frame();
         // OnDisable reaches the child during this call, between two frames. Reactivating later
         // brings OnEnable alone, since Awake and Start have already run and do not repeat.
         parent->SetActive(false);
         Frame();
         parent->SetActive(true);
         Frame();
       },
       {"C.Awake", "C.OnEnable", "|", "C.Start", "C.Update", "C.OnDisable", "|", "C.OnEnable", "|",
        "C.Update"}},

      {"a child inactive itself stays asleep while its parent toggles",
       [] {
         GameObject* parent = GameObject::Create("P");
         GameObject* child = GameObject::Create("C", parent->transform());
         child->SetActive(false);
         AddProbe(child, "C");
         parent->SetActive(false);
         parent->SetActive(true);
         Frame();
       },
       {"|"}},

      {"a disabled component wakes but neither enables nor starts until enabled",
       [] {
         // The callback gets the probe before its OnEnable can run; disabling it after AddProbe
         // had returned would leave an A.OnEnable in the log.
         Probe* p = AddProbe(GameObject::Create("A"), "A", [](Probe& self) { self.SetEnabled(false); });
         Frame();
         p->SetEnabled(true);
         Frame();
       },
       {"A.Awake", "|", "A.OnEnable", "|", "A.Start", "A.Update"}},

      {"Update runs in hierarchy order: parent, its children, then the next root",
       [] {
         GameObject* first = GameObject::Create("First");
         AddProbe(first, "First");
         AddProbe(GameObject::Create("Second"), "Second");
         // Child is made after Second so that creation order and hierarchy order differ: Start
         // follows creation (First, Second, Child), while Update follows the hierarchy (First,
         // Child, Second).
         AddProbe(GameObject::Create("Child", first->transform()), "Child");
         Calls().clear();
         Frame();
       },
       {"|", "First.Start", "Second.Start", "Child.Start", "First.Update", "Child.Update", "Second.Update"}},

      {"an object made during Update starts in the next frame, never updated before",
       [] {
         AddProbe(GameObject::Create("Maker"), "Maker", [](Probe& maker) {
           maker.onUpdate = [](Probe& self) {
             self.onUpdate = nullptr;
             AddProbe(GameObject::Create("Made"), "Made");
           };
         });
         Frame();
         Frame();
       },
       {"Maker.Awake", "Maker.OnEnable", "|", "Maker.Start", "Maker.Update", "Made.Awake", "Made.OnEnable",
        "|", "Made.Start", "Maker.Update", "Made.Update"}},

      {"an object made during Start starts in the same phase",
       [] {
         AddProbe(GameObject::Create("Maker"), "Maker", [](Probe& maker) {
           // Unlike Update, the Start phase takes in probes added while it runs, so Made.Start
           // comes before Maker.Update and Made is updated in the same frame.
           maker.onStart = [](Probe&) { AddProbe(GameObject::Create("Made"), "Made"); };
         });
         Calls().clear();
         Frame();
       },
       {"|", "Maker.Start", "Made.Awake", "Made.OnEnable", "Made.Start", "Maker.Update", "Made.Update"}},

      {"Destroy waits for the end of the frame: OnDisable for the subtree, then OnDestroy",
       [] {
         GameObject* parent = GameObject::Create("P");
         AddProbe(parent, "P");
         AddProbe(GameObject::Create("C", parent->transform()), "C");
         Frame();
         Calls().push_back("destroy");
         engine::Destroy(parent);
         Calls().push_back("still here: " + std::to_string(Scene::Active().Find("P/C") != nullptr));
         // The doomed objects can still be found but get no Update in this frame. At its end the
         // hooks run by kind, OnDisable for P and C, then OnDestroy for both; the second frame
         // shows that nothing follows.
         Frame();
         Frame();
       },
       {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "|", "P.Start", "C.Start", "P.Update", "C.Update",
        "destroy", "still here: 1", "|", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "|"}},

      {"an object that never woke is destroyed without hooks",
       [] {
         GameObject* a = GameObject::Create("A");
         a->SetActive(false);
         AddProbe(a, "A");
         engine::Destroy(a);
         Frame();
       },
       {"|"}},

      {"a woken but inactive object gets OnDestroy and no second OnDisable",
       [] {
         GameObject* a = GameObject::Create("A");
         AddProbe(a, "A");
         a->SetActive(false);
         engine::Destroy(a);
         Frame();
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "|", "A.OnDestroy"}},

      {"Destroy of one component leaves the object and its other components",
       [] {
         GameObject* a = GameObject::Create("A");
         Probe* gone = AddProbe(a, "Gone");
         AddProbe(a, "Kept");
         // Gone is marked before its first frame, so it gets neither Start nor Update, yet
         // OnDisable and OnDestroy still run at the end of that frame.
         engine::Destroy(gone);
         Frame();
         Frame();
       },
       {"Gone.Awake", "Gone.OnEnable", "Kept.Awake", "Kept.OnEnable", "|", "Kept.Start", "Kept.Update",
        "Gone.OnDisable", "Gone.OnDestroy", "|", "Kept.Update"}},

      {"moving an object under an inactive parent disables it",
       [] {
         GameObject* hidden = GameObject::Create("Hidden");
         hidden->SetActive(false);
         GameObject* a = GameObject::Create("A");
         AddProbe(a, "A");
         a->transform()->SetParent(hidden->transform());
         Frame();
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "|"}},

      {"Scene::Clear destroys kept objects too, with their hooks",
       [] {
         GameObject* kept = GameObject::Create("Kept");
         AddProbe(kept, "Kept");
         engine::DontDestroyOnLoad(kept);
         // Clear does not wait for a frame: the hooks are logged before the "roots: 0" line that
         // follows.
         Scene::Active().Clear();
         Calls().push_back("roots: " + std::to_string(Scene::Active().roots().size()));
       },
       {"Kept.Awake", "Kept.OnEnable", "Kept.OnDisable", "Kept.OnDestroy", "roots: 0"}},
  };
  return scenarios;
}

class Lifecycle : public coretest::CoreTest {};

TEST_F(Lifecycle, HooksRunInOrderForEveryScenario) {
  for (const Scenario& s : Scenarios()) {
    SCOPED_TRACE(s.name);
    // The reset goes before the clearing of the log, so that any hooks it sets off are wiped and
    // do not count against the next scenario.
    engine::Engine::Get().Reset();
    Calls().clear();
    s.run();
    EXPECT_EQ(Calls(), s.expected);
  }
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

}  // namespace
