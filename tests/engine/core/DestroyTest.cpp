// Destroying objects while something still points at them: from inside
// Update, during an event raise, and under pending invocations, routines,
// subscriptions and tweens. Run under ASan, a use after free fails the test.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using coretest::AddProbe;
using coretest::Calls;
using coretest::Frame;
using coretest::Probe;
using engine::Destroy;
using engine::GameObject;
using engine::Handle;

class Destruction : public coretest::CoreTest {};

TEST_F(Destruction, SelfAndOthersDestroyedInsideUpdateGoAtFrameEnd) {
  GameObject* victim = nullptr;
  Probe* self = AddProbe(GameObject::Create("Self"), "Self", [](Probe& p) {
    p.onUpdate = [](Probe& me) {
      Destroy(me.gameObject());
      // Still usable for the rest of this frame.
      Calls().push_back("own name: " + me.gameObject()->name);
    };
  });
  // The victim is captured by reference because it is created after the killer. That order
  // matters: the killer's Update then runs before the victim's.
  AddProbe(GameObject::Create("Killer"), "Killer",
           [&victim](Probe& p) { p.onUpdate = [&victim](Probe&) { Destroy(victim); }; });
  victim = GameObject::Create("Victim");
  AddProbe(victim, "Victim");
  const Handle<GameObject> selfObject(self->gameObject());
  const Handle<Probe> selfProbe(self);
  const Handle<GameObject> victimObject(victim);
  // Drops the hooks recorded while the probes were being added, so the list starts with the frame.
  Calls().clear();

  Frame();
  // Victim.Update is missing because the killer ran first in the same frame, though the victim had
  // already started. The disable and destroy hooks come after the updates, in the order of the
  // Destroy calls.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"|", "Self.Start", "Killer.Start", "Victim.Start", "Self.Update",
                                      "own name: Self", "Killer.Update", "Self.OnDisable", "Self.OnDestroy",
                                      "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_FALSE(selfObject);
  EXPECT_FALSE(selfProbe);
  // Dangling sets a handle whose target was freed apart from one that was never given a target.
  EXPECT_TRUE(selfObject.IsDangling());
  EXPECT_FALSE(victimObject);
  // The killer is the one root left.
  EXPECT_EQ(engine::Scene::Active().roots().size(), 1u);
}

TEST_F(Destruction, HandlesToTheWholeSubtreeGoEmpty) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  const Handle<GameObject> childHandle(child);
  const Handle<engine::Transform> childTransform(child->transform());
  const Handle<Probe> probe(AddProbe(child, "C"));
  Destroy(root);
  Destroy(child);  // again, through the parent: harmless
  EXPECT_TRUE(childHandle && probe) << "the destroy waits for the end of the frame";
  EXPECT_TRUE(child->IsDestroyed());
  Frame();
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(childTransform);
  EXPECT_FALSE(probe);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

TEST_F(Destruction, DestroyDuringEventRaiseTakesEffectAfterIt) {
  engine::Event<int> event;
  GameObject* first = GameObject::Create("First");
  GameObject* second = GameObject::Create("Second");
  const Handle<GameObject> secondHandle(second);
  std::vector<std::string> heard;
  event.Subscribe(first, [&](int v) {
    heard.push_back("first " + std::to_string(v));
    if (GameObject* g = secondHandle.Get()) Destroy(g);
  });
  event.Subscribe(second, [&](int v) { heard.push_back("second " + std::to_string(v)); });

  // The second subscriber is destroyed while this raise is still running and hears it all the
  // same; it is gone by Raise(2). The handle is empty by then, so the first one does not destroy
  // it twice.
  event.Raise(1);
  Frame();
  event.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
  Destroy(first);
  Frame();
  // Subscriptions go with the objects they were made for; nobody unsubscribes by hand.
  EXPECT_FALSE(event.HasSubscribers());
  event.Raise(3);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Destruction, CallbacksAimedAtADestroyedTargetAreSkipped) {
  GameObject* target = GameObject::Create("Target");
  Probe* probe = AddProbe(target, "T");
  bool routineRan = false;
  bool tweenUpdated = false;
  bool heard = false;
  engine::Event<> event;

  // Work of four kinds is left pending on the target before it is destroyed: a delayed call, a
  // routine whose condition already holds, a tween and a subscription.
  engine::Invoke(probe, "Ping", 0.5f);
  engine::StartRoutine(
      probe, [] { return true; }, [&] { routineRan = true; });
  engine::Tweens::LocalMove(target->transform(), {5, 0, 0}, 1.f).SetTarget(target).OnUpdate([&] {
    tweenUpdated = true;
  });
  event.Subscribe(probe, [&] { heard = true; });
  Destroy(target);
  Calls().clear();

  Frame();  // the target is freed at the end of this one
  // The tween may still update during the frame that frees its target, so the flag counts from
  // here on.
  tweenUpdated = false;
  // 60 frames are one second, enough to pass the 0.5 s delay and the 1 s tween had they survived.
  for (int i = 0; i < 60; ++i) Frame();
  event.Raise();
  EXPECT_FALSE(routineRan) << "a routine is not resumed for a target on its way out";
  EXPECT_FALSE(heard);
  EXPECT_FALSE(tweenUpdated);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "T.Ping"), 0);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

// The second object is destroyed from a hook that itself runs in the destroy phase, so that phase
// has to go on until nothing is left waiting. One frame must clear both.
TEST_F(Destruction, OnDestroyThatDestroysMoreIsFinishedInTheSameFrame) {
  GameObject* second = GameObject::Create("Second");
  AddProbe(second, "Second");
  AddProbe(GameObject::Create("First"), "First",
           [second](Probe& p) { p.onDestroy = [second](Probe&) { Destroy(second); }; });
  Destroy(engine::Scene::Active().Find("First"));
  Frame();
  EXPECT_TRUE(engine::Scene::Active().roots().empty());
}

TEST_F(Destruction, MissingOrTemplateObjectsAreRefusedWithAnError) {
  // The casts pick the overload; a bare nullptr would fit both.
  Destroy(static_cast<GameObject*>(nullptr));
  Destroy(static_cast<engine::Component*>(nullptr));
  std::unique_ptr<GameObject> detached = GameObject::CreateDetached("Template", false);
  Destroy(detached.get());
  GameObject* live = GameObject::Create("Live");
  // A Transform cannot be destroyed apart from its object. With the two nulls and the detached
  // template this makes the four errors expected below.
  Destroy(live->transform());
  Frame();
  EXPECT_EQ(engine::Log::CapturedErrors("Destroy"), 4);
  EXPECT_NE(live->transform(), nullptr);
}

}  // namespace
