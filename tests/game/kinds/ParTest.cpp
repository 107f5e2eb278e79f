/*
 * Packs bools, numbers, items and points into one par and reads them back by index through typed
 * getters. A wrong type or an index past the end gives a neutral value and an error, while asking
 * for emptiness there is no error. The log is captured around each test, so the error counts
 * belong to that test alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/kinds/Par.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"

namespace {

class ParTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
  }
};

TEST_F(ParTest, ReadsBackEveryKindItHolds) {
  engine::GameObject* go = engine::GameObject::Create("Apple");
  auto* item = go->AddComponent<LevelMoveItemController>();
  auto* point = go->AddComponent<LevelMovePointController>();

  // The bare nullptr takes a place of its own, so the size is 7 and index 6 reads as empty.
  const par p{true, item, false, point, 2.5f, int32_t{7}, nullptr};
  ASSERT_EQ(p.size(), 7u);
  EXPECT_TRUE(p.GetBool(0));
  EXPECT_EQ(p.GetItem(1), item);
  EXPECT_FALSE(p.GetBool(2));
  EXPECT_EQ(p.GetPoint(3), point);
  EXPECT_FLOAT_EQ(p.GetFloat(4), 2.5f);
  EXPECT_EQ(p.GetInt(5), 7);
  EXPECT_TRUE(p.IsEmpty(6));
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

// The literal types pick their element kind: 0 is an int, not empty or false.
TEST_F(ParTest, LiteralsKeepTheirKind) {
  const par p{0, 0.f, false};
  EXPECT_EQ(p.KindAt(0), ParValue::Kind::Int);
  EXPECT_EQ(p.KindAt(1), ParValue::Kind::Float);
  EXPECT_EQ(p.KindAt(2), ParValue::Kind::Bool);
  // A null pointer with an item type is stored as Empty too, not as an item that happens to be
  // null.
  const LevelMoveItemController* none = nullptr;
  EXPECT_EQ(par{none}.KindAt(0), ParValue::Kind::Empty);
}

TEST_F(ParTest, WrongTypeOrIndexIsAnErrorWithANeutralValue) {
  const par p{1.5f, int32_t{3}};
  struct Case {
    const char* what;
    bool neutral;
  };
  // The getters run while this array is filled, so the six errors are logged before the loop looks
  // at the results.
  const Case cases[] = {
      {"int read as float", p.GetFloat(1) == 0.f},         {"float read as int", p.GetInt(0) == 0},
      {"float read as bool", p.GetBool(0) == false},       {"int read as item", p.GetItem(1) == nullptr},
      {"past the end as point", p.GetPoint(2) == nullptr}, {"past the end as float", p.GetFloat(9) == 0.f},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.neutral) << c.what;
  EXPECT_EQ(engine::Log::CapturedErrors("par: element"), 6);
}

// A release over no target sends three elements; asking whether [3] is
// empty is the normal way to read it and is no error.
TEST_F(ParTest, MissingElementCountsAsEmptyWithoutError) {
  // Indices 0 to 2 exist, so 3 is one past the end. The cast gives the null an item type.
  const par release{false, static_cast<const LevelMoveItemController*>(nullptr), true};
  EXPECT_TRUE(release.IsEmpty(3));
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

TEST_F(ParTest, DestroyedItemReadsAsNull) {
  engine::GameObject* go = engine::GameObject::Create("Pear");
  const par p{go->AddComponent<LevelMoveItemController>()};
  engine::Destroy(go);
  // The read comes after a full frame, so null is checked from then on and not for the time
  // between Destroy and the step.
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(p.GetItem(0), nullptr);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

}  // namespace
