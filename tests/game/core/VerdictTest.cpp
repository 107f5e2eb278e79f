/*
 * Wraps a kind's measured struct in a verdict and reads it back by type. The right type gives the
 * struct itself; a wrong one gives null and an error built from the names of the reader, the
 * verdict and the expected struct.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameplayManager.h"
#include "game/core/Verdict.h"

namespace {

struct StrokeVerdict {
  static constexpr const char* kName = "stroke";
  float length = 0;
};
struct DropVerdict {
  static constexpr const char* kName = "drop";
  bool released = false;
};

class VerdictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    // The error line names the reader by component type and object, which makes it
    // "GameplayManager on Level3" here.
    reader = engine::GameObject::Create("Level3")->AddComponent<GameplayManager>();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
  }
  const engine::Component* reader = nullptr;
};

TEST_F(VerdictTest, ReadsBackTheStructItWasMadeFrom) {
  const StrokeVerdict stroke{.length = 2.5f};
  const Verdict verdict(stroke);
  EXPECT_TRUE(verdict.Is<StrokeVerdict>());
  EXPECT_FALSE(verdict.Is<DropVerdict>());
  EXPECT_STREQ(verdict.name(), "stroke");
  // Comparing addresses proves that the verdict points at the caller's struct, so the struct has
  // to outlive it.
  ASSERT_EQ(verdict.As<StrokeVerdict>(*reader), &stroke);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

// A level handed another kind's verdict reads nothing from it, and one line
// names the reader, what it got and what it reads.
TEST_F(VerdictTest, AnotherKindIsOneErrorLineAndNothingRead) {
  const DropVerdict drop{.released = true};
  const Verdict verdict(drop);
  EXPECT_EQ(verdict.As<StrokeVerdict>(*reader), nullptr);
  EXPECT_EQ(
      engine::Log::CapturedErrors("GameplayManager on Level3: got a drop verdict where it reads a stroke"),
      1);
  // The unfiltered count shows that no other error came with the expected one.
  EXPECT_EQ(engine::Log::CapturedErrors(), 1);
}

}  // namespace
