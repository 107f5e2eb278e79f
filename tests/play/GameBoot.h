#pragma once
// Boots the real main scene headless for the play tests: a fresh prefs and
// analytics folder per test, levels served from small JSON fixtures of the
// test level kind, and helpers to step frames and read what the player sees.
// ToolsBoot builds on it with a renderer and touches.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/res/Resources.h"
#include "tests/play/TestLevelController.h"

class GameBoot : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads "Game", lets `configure` adjust the scene's managers before their
  // Start, and serves `levels` fixture levels. Call before stepping.
  void Boot(int levels = 12, const std::function<void()>& configure = {});
  // Boot, then play through the loading screen until the gameplay screen is
  // uncovered and its buttons work.
  void BootToGameplay(int levels = 12, const std::function<void()>& configure = {});

  // Level N is served from `json`; Boot serves its fixture levels this way.
  void ServeLevel(int level, const std::string& json);

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Steps until `done` holds, for at most maxSeconds of game time; false
  // when it never did.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds);

  // The live fixture level, or nullptr.
  TestLevelController* Level() const;
  int LevelIndex() const;
  // Sends the report that solves / fails the live level.
  void Solve();
  void Fail();

  // Presses the gameplay screen's button at `path` ("Bottom/NextButton") as
  // a tap would; false when it is missing or not interactable.
  bool Press(const std::string& path);
  // Opens the developer panel and goes to `typed` through its controls.
  void GoTo(const std::string& typed);
  // Wins the live level and waits out the win presentation.
  void WinAndWait();
  // The text the bar shows.
  std::string BarText() const;
  float BarFill() const;
  bool Shown(const std::string& path) const;

  std::string folder;  // prefs, analytics and log of this test
  // The levels this test serves, by number.
  std::map<int, std::unique_ptr<engine::Prefab>> served;
};
