#pragma once
// A level screen built from a few lines of JSON, with a GameplayManager that
// owns it and a bar subscriber that records every UpdateBar.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "game/core/GameplayManager.h"
#include "game/core/Verdict.h"

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    manager = engine::GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    manager->UpdateBar.Subscribe([this](float fill, bool effect) { bars.emplace_back(fill, effect); });
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Scene::Active().Clear();
  }
  template <class T>
  T* Build(const std::string& json) {
    engine::GameObject* go = engine::Resources::BuildFromText(json, "level fixture", nullptr);
    EXPECT_NE(go, nullptr);
    T* level = go ? go->GetComponent<T>() : nullptr;
    manager->curLevel = level;
    return level;
  }
  // Runs CheckWin and returns the verdicts it gave (none, true or false).
  template <class T>
  std::vector<bool> Check(T& level, const Verdict& p) {
    std::vector<bool> verdicts;
    level.CheckWin(p, [&verdicts](bool solved) { verdicts.push_back(solved); });
    return verdicts;
  }

  GameplayManager* manager = nullptr;
  std::vector<std::pair<float, bool>> bars;
};
