#pragma once
// Shared by the core tests: a clean engine per test and a Probe component
// that writes every hook it receives into one call log, so a test compares
// the order of calls as a list of strings ("A.Awake", "|", "A.Start", ...).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace coretest {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records its hooks as "<tag>.<Hook>"; a hook may also run a test action.
class Probe : public engine::Component {
 public:
  std::string tag = "?";
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

  void Ping() { Calls().push_back(tag + ".Ping"); }

 protected:
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override { Hook("Update", onUpdate); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  void Hook(const char* name, const std::function<void(Probe&)>& action) {
    Calls().push_back(tag + "." + name);
    if (action) action(*this);
  }
};

// A probe's settings are ready before AddComponent runs its first hooks.
inline Probe* AddProbe(engine::GameObject* g, const std::string& tag,
                       const std::function<void(Probe&)>& configure = {}) {
  auto probe = std::make_unique<Probe>();
  probe->tag = tag;
  if (configure) configure(*probe);
  return static_cast<Probe*>(g->AttachComponent(std::move(probe)));
}

// One frame at the headless rate, marked "|" in the call log.
inline void Frame() {
  Calls().push_back("|");
  engine::Engine::Get().Step(1.f / 60.f);
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    Calls().clear();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Engine::Get().Reset();
    engine::Log::StopCapture();
    Calls().clear();
  }
};

}  // namespace coretest
