#pragma once
// Boots the real main scene headless (with the offscreen renderer, so the
// input path and the erase mask are the real ones), plays through the
// loading screen, and drives the touch tools with touches given in world
// units. Levels come from the game's own files unless a test serves its own.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Types.h"
#include "tests/play/GameBoot.h"

class BaseLevelController;
class PlayerController;
class TouchTool;

class ToolsBoot : public GameBoot {
 protected:
  void SetUp() override;

  // Boots to the gameplay screen and opens `level`; a level given with
  // ServeLevel stands in for the game's file of that number.
  void BootToLevel(int level);
  void GoToLevel(int level);

  // Touch events of finger 0 (or another), in world units; each steps one frame.
  void Down(engine::Vector2 world, int finger = 0);
  void Move(engine::Vector2 world, int finger = 0);
  void Up(engine::Vector2 world, int finger = 0);
  // Down, moves every 0.1 world units along the points, Up.
  void Stroke(const std::vector<engine::Vector2>& points);

  // The live level of any kind (GameBoot's Level() sees only test levels).
  BaseLevelController* Level() const;
  PlayerController& Tools() const;
  // The armed tool as its kind's own class (a PenTool), where the tool
  // keeps its stroke's state; a test failure and a blank tool when the live
  // level armed another.
  template <class T>
  const T& Armed() const {
    if (const auto* tool = dynamic_cast<const T*>(ArmedTool())) return *tool;
    ADD_FAILURE() << "the armed tool is not a " << typeid(T).name();
    static const T blank;
    return blank;
  }
  bool IsWin() const;

 private:
  TouchTool* ArmedTool() const;

 protected:
  std::vector<std::pair<float, bool>> bars;  // every UpdateBar since the level opened
  int pauses = 0, resumes = 0;               // tutorial events
};
