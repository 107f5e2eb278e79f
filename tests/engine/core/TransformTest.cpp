// World and local poses through a parent chain, reparenting, sibling order,
// and RectTransform layout in its parent's rectangle.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Absolute tolerance for values that went through sines, cosines and divisions. Floats from 1024
// to 2048 lie about 1.22e-4 apart, so a check against 1240 passes only on an exact match.
constexpr float kEps = 1e-4f;

// Compares the three axes separately, so one failure names the axis that is off. The reported line
// is the one in this helper, so what has to tell the calls of a test apart.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

class TransformTest : public coretest::CoreTest {};

TEST_F(TransformTest, WorldSettersInvertARotatedScaledParentChain) {
  Transform* root = GameObject::Create("Root")->transform();
  root->SetLocalPosition({2, 1, 0});
  root->SetLocalRotation(90);
  root->SetLocalScale({2, 2, 1});
  Transform* mid = GameObject::Create("Mid", root)->transform();
  mid->SetLocalPosition({1, 0, 0});
  Transform* leaf = GameObject::Create("Leaf", mid)->transform();

  // (1, 0) scaled by 2 and turned a quarter: (0, 2), plus the root's (2, 1).
  ExpectNear(mid->position(), {2, 3, 0}, "mid world");
  // Undoes the chain in reverse: the offset from mid is (0, 0) - (2, 3) = (-2, -3), a turn back by
  // 90 degrees makes it (-3, 2), and dividing by the scale of 2 gives (-1.5, 1).
  leaf->SetPosition({0, 0, 0});
  ExpectNear(leaf->position(), {0, 0, 0}, "leaf world round trip");
  ExpectNear(leaf->localPosition(), {-1.5f, 1, 0}, "leaf local");
  // The parents already turn by 90, so a world angle of 30 needs 30 - 90 = -60 locally. The check
  // expects the signed angle, not its equal 300.
  leaf->SetRotation(30);
  EXPECT_NEAR(leaf->localRotation(), -60, kEps);
  EXPECT_NEAR(leaf->lossyScale().x, 2, kEps);
  // Uses an off-axis point so that a swapped axis or a wrong order of scale and rotation would not
  // cancel out by symmetry.
  const Vector2 back = leaf->InverseTransformPoint(leaf->TransformPoint({0.25f, -3}));
  EXPECT_NEAR(back.x, 0.25f, kEps);
  EXPECT_NEAR(back.y, -3, kEps);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  Transform* parent = GameObject::Create("Parent")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(45);
  parent->SetLocalScale({0.5f, 0.5f, 1});
  Transform* a = GameObject::Create("A")->transform();
  a->SetLocalPosition({3, 4, 0});
  Transform* b = GameObject::Create("B")->transform();
  b->SetLocalPosition({3, 4, 0});

  // Keeps the world pose by default: the parent's turn of 45 and scale of 0.5 have to be absorbed
  // by the local values, so the local scale becomes 2 for lossyScale to stay 1.
  a->SetParent(parent);
  ExpectNear(a->position(), {3, 4, 0}, "world kept");
  EXPECT_NEAR(a->rotation(), 0, kEps);
  EXPECT_NEAR(a->lossyScale().x, 1, kEps);
  // With false the local numbers stay and the world pose jumps: (3, 4) halved is (1.5, 2), turned
  // by 45 and moved by 10 it lands near (9.65, 2.47).
  b->SetParent(parent, false);
  ExpectNear(b->localPosition(), {3, 4, 0}, "local kept");

  // A null parent makes it a root again, where local and world are the same. Only b is left under
  // the parent.
  a->SetParent(nullptr);
  ExpectNear(a->localPosition(), {3, 4, 0}, "back at the root");
  EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, HierarchyFaultsAreRefusedWithAnError) {
  Transform* root = GameObject::Create("Root")->transform();
  Transform* child = GameObject::Create("Child", root)->transform();
  // Would close a loop, as child already hangs under root. Both links must come out unchanged,
  // since a loop would leave walks up the parent chain without an end.
  root->SetParent(child);
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(root->parent(), nullptr);
  // With one child the valid index is 0. An index on either side of the range gives null and logs
  // an error.
  EXPECT_EQ(root->GetChild(1), nullptr);
  EXPECT_EQ(root->GetChild(-1), nullptr);
  std::unique_ptr<GameObject> detached = GameObject::CreateDetached("Template", false);
  // A scene object can't be moved under one that is detached from the scene; the old parent stays.
  child->SetParent(detached->transform());
  EXPECT_EQ(child->parent(), root);
  // One error for the loop, two for the child indexes and one for the detached parent.
  EXPECT_EQ(engine::Log::CapturedErrors(), 4);
}

TEST_F(TransformTest, SiblingOrderMovesAndClamps) {
  Transform* parent = GameObject::Create("P")->transform();
  for (const char* name : {"a", "b", "c"}) GameObject::Create(name, parent);
  // Reads the children anew at each call, so one lambda serves after every move. One-letter names
  // make the joined string readable as the order.
  const auto order = [parent] {
    std::string s;
    for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->gameObject()->name;
    return s;
  };
  parent->Find("a")->SetAsLastSibling();
  EXPECT_EQ(order(), "bca");
  // An index below zero is clamped to 0, and 99 below is clamped to the last place, 2. Neither is
  // treated as an error in position.
  parent->Find("a")->SetSiblingIndex(-5);
  EXPECT_EQ(order(), "abc");
  parent->Find("b")->SetSiblingIndex(99);
  EXPECT_EQ(order(), "acb");
  EXPECT_EQ(parent->Find("c")->GetSiblingIndex(), 1);

  Transform* second = GameObject::Create("Second")->transform();
  // Roots have a sibling order too, kept in the scene's root list, so P moves from 0 to 1.
  second->SetAsFirstSibling();
  EXPECT_EQ(engine::Scene::Active().roots().front().get(), second->gameObject());
  EXPECT_EQ(parent->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, RectTransformAnchorsPlaceAndSizeInTheParentRect) {
  // A canvas-sized root: no parent rectangle, so it is its own sizeDelta.
  RectTransform* canvas = GameObject::CreateUI("Canvas")->rectTransform();
  canvas->sizeDelta = {720, 1280};
  canvas->anchoredPosition = {7, 9};
  ExpectNear(canvas->localPosition(), {7, 9, 0}, "root local is anchoredPosition");

  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 localPosition;
    Vector2 size;
  };
  // The parent rectangle runs from (-360, -640) to (360, 640). Bottom-left anchors give (-360,
  // -640) + (10, 20) = (-350, -620). Stretched anchors add the parent's size to sizeDelta: 720 -
  // 40 = 680 and 1280 - 40 = 1240. The top bar stretches in x only, and its y is 640 - 10 = 630.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {10, 20, 0}, {100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-350, -620, 0}, {100, 50}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {80, 80}, {355, 635, 0}, {80, 80}},
      {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {0, 0, 0}, {680, 1240}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 120}, {0, 630, 0}, {720, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* r = GameObject::CreateUI(c.name, canvas)->rectTransform();
    // The layout fields are written directly, with no layout call after them; localPosition() and
    // size() must work from the current values.
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
    ExpectNear(r->localPosition(), c.localPosition, "local position");
    EXPECT_NEAR(r->size().x, c.size.x, kEps);
    EXPECT_NEAR(r->size().y, c.size.y, kEps);
    // Setting the local position moves anchoredPosition only.
    r->SetLocalPosition(c.localPosition + Vector3{1, 2, 0});
    EXPECT_NEAR(r->anchoredPosition.x, c.anchoredPosition.x + 1, kEps);
    EXPECT_NEAR(r->anchoredPosition.y, c.anchoredPosition.y + 2, kEps);
  }
}

TEST_F(TransformTest, RectCornersAndSizeFollowAScaledCanvasIntoWorldUnits) {
  RectTransform* canvas = GameObject::CreateUI("Canvas")->rectTransform();
  canvas->sizeDelta = {720, 1280};
  canvas->SetLocalScale({1.f / 128, 1.f / 128, 1});
  RectTransform* button = GameObject::CreateUI("Button", canvas)->rectTransform();
  button->anchorMin = button->anchorMax = {1, 0};
  button->pivot = {1, 0};
  // Both anchors sit on one point, so there is no stretched part to subtract and sizeDelta equals
  // the size asked for.
  button->SetSize({128, 256});
  EXPECT_NEAR(button->sizeDelta.x, 128, kEps);

  Vector2 corners[4];
  // Corner 0 is the bottom left and corner 2 the top right. At 1/128 the button is 1 by 2 world
  // units, and its pivot pins it to the canvas corner (2.8125, -5), so it reaches left to 1.8125
  // and up to -3.
  button->GetWorldCorners(corners);
  // The canvas spans x -2.8125..2.8125 and y -5..5 in world units.
  EXPECT_NEAR(corners[0].x, 1.8125f, kEps);
  EXPECT_NEAR(corners[0].y, -5, kEps);
  EXPECT_NEAR(corners[2].x, 2.8125f, kEps);
  EXPECT_NEAR(corners[2].y, -3, kEps);

  // Under a plain Transform a RectTransform has no rectangle to anchor to.
  Transform* plain = GameObject::Create("Plain", canvas)->transform();
  RectTransform* loose = GameObject::CreateUI("Loose", plain)->rectTransform();
  // Directly under the canvas these anchors would stretch it to 750 by 1320. Here sizeDelta alone
  // is the size.
  loose->anchorMin = {0, 0};
  loose->anchorMax = {1, 1};
  loose->sizeDelta = {30, 40};
  EXPECT_NEAR(loose->size().x, 30, kEps);
  EXPECT_NEAR(loose->size().y, 40, kEps);
}

}  // namespace
