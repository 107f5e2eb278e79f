/*
 * Checks the ready-made tweens for transforms and UI rectangles against real scene objects. The
 * fixture makes an item under an offset parent, and tests create a tween, advance the update by
 * hand and read the transform back. Objects belong to the active scene and tweens to a global
 * list, so both are emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// Tweens of real objects' transforms: they find their object through a
// handle and stop when it is destroyed.
class TransformTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tweens::Clear();
    Scene::Active().Clear();
    parent = GameObject::Create("Parent");
    // The offset makes the item's world and local positions differ by 10 in x, so a tween working
    // in the wrong space gives a wrong number.
    parent->transform()->SetLocalPosition({10, 0, 0});
    item = GameObject::Create("Item", parent->transform());
  }
  void TearDown() override {
    Tweens::Clear();
    Scene::Active().Clear();
  }
  // Steps of 1/8 s add up without rounding, so Run(0.5f) is exactly four updates.
  static void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.125f) Tweens::Update(0.125f);
  }
  Transform* T() const { return item->transform(); }

  GameObject* parent = nullptr;
  GameObject* item = nullptr;
};

TEST_F(TransformTweenTest, EachKindMovesItsOwnValue) {
  struct Case {
    const char* name;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    Tween (*make)(Transform*);
    Vector3 halfway;  // what the check reads at half time (linear ease)
    Vector3 (*read)(const Transform&);
  };
  const auto world = [](const Transform& t) { return t.position(); };
  const auto local = [](const Transform& t) { return t.localPosition(); };
  // Packs the angle into x so that one comparison of three components serves every case.
  const auto angle = [](const Transform& t) { return Vector3{t.localRotation(), 0, 0}; };
  const Case cases[] = {
      {"Move",
       [](Transform* t) {
         return Tweens::Move(t, {14, 2, 0}, 1);
       },
       {12, 1, 0},
       world},
      {"LocalMove",
       [](Transform* t) {
         return Tweens::LocalMove(t, {4, 2, 0}, 1);
       },
       {2, 1, 0},
       local},
      {"MoveX", [](Transform* t) { return Tweens::MoveX(t, 14, 1); }, {12, 0, 0}, world},
      {"MoveY", [](Transform* t) { return Tweens::MoveY(t, 4, 1); }, {10, 2, 0}, world},
      {"Scale",
       [](Transform* t) { return Tweens::Scale(t, 3.f, 1); },
       {2, 2, 2},
       [](const Transform& t) { return t.localScale(); }},
      {"Rotate the short way",
       [](Transform* t) {
         // Runs after the loop has reset the rotation to 0. From 350 to 10 the short way is +20,
         // so halfway is 360, not wrapped to 0; the long way would read 180.
         t->SetLocalRotation(350);
         return Tweens::Rotate(t, 10, 1);
       },
       {360, 0, 0},
       angle},
      {"Rotate all the way",
       [](Transform* t) { return Tweens::Rotate(t, 720, 1, RotateMode::Full); },
       {360, 0, 0},
       angle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->transform()->SetLocalPosition({});
    item->transform()->SetLocalScale({1, 1, 1});
    item->transform()->SetLocalRotation(0);
    c.make(T()).SetEase(Ease::Linear);
    Run(0.5f);
    const Vector3 v = c.read(*T());
    EXPECT_NEAR(v.x, c.halfway.x, 1e-4f);
    EXPECT_NEAR(v.y, c.halfway.y, 1e-4f);
    EXPECT_NEAR(v.z, c.halfway.z, 1e-4f);
    // Drops the half-played tween, which would otherwise keep writing over the next case's start
    // values.
    Tweens::Clear();
  }
}

TEST_F(TransformTweenTest, AnchoredPositionOfUiObjects) {
  GameObject* button = GameObject::CreateUI("Button");
  button->rectTransform()->anchoredPosition = {102, 50};
  Tweens::AnchorPosX(button->rectTransform(), 124, 1).SetEase(Ease::Linear);
  Tweens::AnchorPos(nullptr, {}, 1);  // logged, nothing made
  Run(0.5f);
  // Halfway from 102 to 124; y keeps its 50, since only x is tweened.
  EXPECT_FLOAT_EQ(button->rectTransform()->anchoredPosition.x, 113);
  EXPECT_FLOAT_EQ(button->rectTransform()->anchoredPosition.y, 50);
}

TEST_F(TransformTweenTest, PathStartsWhereTheObjectIsAndPassesEveryWaypoint) {
  T()->SetPosition({10, 0, 0});
  const std::vector<Vector3> waypoints = {{12, 1, 0}, {14, -1, 0}, {16, 0, 0}};
  std::vector<Vector3> trail;
  Tween path = Tweens::Path(T(), waypoints, 2).SetEase(Ease::Linear).OnUpdate([&] {
    trail.push_back(T()->position());
  });
  T()->SetPosition({8, 0, 0});  // moved again before the tween starts: the path starts here
  // 256 steps of 1/128 s make exactly the 2 s of the path, so the last update lands on the final
  // waypoint and the exact comparison below holds.
  for (int i = 0; i < 256; ++i) Tweens::Update(1 / 128.f);
  ASSERT_FALSE(trail.empty());
  // The first recorded point is already one step along the path, hence the loose limit.
  EXPECT_NEAR(Vector3::Distance(trail.front(), {8, 0, 0}), 0, 0.2f);
  EXPECT_EQ(T()->position(), waypoints.back());
  for (const Vector3& w : waypoints) {
    float nearest = 1e9f;
    for (const Vector3& p : trail) nearest = std::min(nearest, Vector3::Distance(p, w));
    EXPECT_LT(nearest, 0.1f) << w.x;
  }
  EXPECT_FALSE(path.IsActive());

  // In local space the waypoints are relative to the parent.
  T()->SetLocalPosition({});
  Tweens::Path(T(), {{1, 1, 0}}, 1, /*local=*/true);
  Run(1);
  // The parent's 10 plus the local 1 gives 11.
  EXPECT_EQ(T()->position(), (Vector3{11, 1, 0}));
}

TEST_F(TransformTweenTest, DestroyedObjectEndsItsTweensWithoutCallbacks) {
  bool completed = false;
  Tween move = Tweens::LocalMove(T(), {5, 0, 0}, 1).OnComplete([&] { completed = true; });
  Sequence s = Tweens::MakeSequence();
  s.Append(Tweens::Scale(T(), 2.f, 1));
  s.Append(Tweens::Rotate(parent->transform(), 90, 1));
  Run(0.5f);
  Destroy(item);
  // Destroy only marks the object; this call carries it out, halfway through the item's move and
  // scale.
  Scene::Active().RunDestroys();
  // Reaches 2.5 s, past the rotation's slot from 1 to 2 s in the sequence.
  Run(2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(parent->transform()->localRotation(), 90);  // the rest of the sequence still plays
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweenTest, KillTargetStopsTheTweensOfOneTransform) {
  Tweens::Scale(T(), 0.f, 1);
  Tweens::LocalMove(T(), {1, 1, 0}, 1);
  Tween other = Tweens::Scale(parent->transform(), 2.f, 1);
  // Neither tween has been updated yet, and both still count.
  EXPECT_EQ(Tweens::KillTarget(T()), 2);
  EXPECT_TRUE(other.IsActive());
}

}  // namespace
}  // namespace engine
