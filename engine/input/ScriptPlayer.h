#pragma once
// ScriptPlayer: feeds a parsed input script (or a recorded session) into the
// input queue at its frames, the same queue the platform fills, so scripted
// touches go exactly where a player's would. Presses of buttons by path go
// to the press handler instead (the EventSystem's).
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class ScriptPlayer {
 public:
  using PressHandler = std::function<bool(const std::string& path)>;

  explicit ScriptPlayer(std::vector<ScriptCommand> commands, PressHandler press = {});

  // Queues every command due by `frame` that has not run yet: touches,
  // keys, text and focus loss go into Input; presses run at once.
  void Feed(long long frame);
  // Runs the presses due by `frame` (after Input::Update, so a press sees
  // the frame's state like a tap would).
  void RunPresses(long long frame);

  bool done() const { return next_ >= commands_.size() && nextPress_ >= commands_.size(); }
  // Presses that found no button.
  int failedPresses() const { return failedPresses_; }
  // Called with each press as it runs (the recorder keeps them).
  std::function<void(const ScriptCommand&)> onPress;

 private:
  std::vector<ScriptCommand> commands_;
  PressHandler press_;
  size_t next_ = 0;
  size_t nextPress_ = 0;
  int failedPresses_ = 0;
};

}  // namespace engine
