#pragma once
// Shared by the tween tests: every test starts and ends with no live tweens,
// and the errors it provokes are captured for counting instead of printed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Tweens::Clear();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Tweens::Clear();
  }
};

}  // namespace tweentest
