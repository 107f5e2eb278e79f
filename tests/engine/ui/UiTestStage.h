#pragma once
// A stage for the UI tests: the engine stepped with a platform that only
// turns queued input into touches (no window), a 720x1280 screen so one
// pixel is one canvas unit, and helpers to build a canvas from JSON and to
// touch it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/res/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

class InputOnlyPlatform final : public engine::Platform {
 public:
  bool PollEvents() override { return true; }
  void UpdateInput() override { engine::Input::Update(); }
  void Render() override {}
  void Present() override {}
  float FrameDelta() override { return 1 / 60.f; }
};

class UiTestStage : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::EventSystem::Reset();
    engine::Input::Clear();
    engine::Screen::SetSize(720, 1280);
    engine::InputField::useOnScreenKeypad = false;
    engine::Engine::Get().SetPlatform(std::make_unique<InputOnlyPlatform>());
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
    engine::Engine::Get().SetPlatform(nullptr);
    engine::EventSystem::Reset();
    engine::Input::Clear();
    engine::InputField::useOnScreenKeypad = false;
  }

  // A stored object (usually a canvas) from JSON text, built live.
  engine::GameObject* Build(const std::string& json) {
    engine::GameObject* g = engine::Resources::BuildFromText(json, "ui test fixture", nullptr);
    EXPECT_NE(g, nullptr) << "fixture did not build";
    return g;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(1 / 60.f);
  }
  // Touch at a point in canvas units (origin bottom-left).
  static void Touch(engine::TouchEvent::Kind kind, engine::Vector2 canvas, int finger = 0) {
    engine::Input::Queue({kind, finger, engine::Screen::CanvasToScreen(canvas)});
  }
  void Tap(engine::Vector2 canvas, int finger = 0) {
    Touch(engine::TouchEvent::Kind::Down, canvas, finger);
    Step();
    Touch(engine::TouchEvent::Kind::Up, canvas, finger);
    Step();
  }
};
