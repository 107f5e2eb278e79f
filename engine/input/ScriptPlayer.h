#pragma once
// ScriptPlayer: feeds a parsed input script (or a recorded session) into the
// input queue at its frames, the same queue the platform fills, so scripted
// touches go exactly where a player's would. Presses of buttons by path go
// to the press handler instead (the EventSystem's); a wait holds the rest of
// the script until the on-screen check finds its object.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class ScriptPlayer {
 public:
  using PressHandler = std::function<bool(const std::string& path)>;
  using OnScreenCheck = std::function<bool(const std::string& path)>;

  explicit ScriptPlayer(std::vector<ScriptCommand> commands, PressHandler press = {},
                        OnScreenCheck onScreen = {});

  // Queues every command due by `frame` that has not run yet: touches,
  // keys, text and focus loss go into Input; presses run at once.
  void Feed(long long frame);
  // Runs the presses due by `frame` (after Input::Update, so a press sees
  // the frame's state like a tap would).
  void RunPresses(long long frame);

  bool done() const { return next_ >= commands_.size() && nextPress_ >= commands_.size(); }
  // Presses that found no button.
  int failedPresses() const { return failedPresses_; }
  // The path of the wait the script is held at ("" when it is not held).
  const std::string& waitingFor() const;
  // Called with each press as it runs (the recorder keeps them).
  std::function<void(const ScriptCommand&)> onPress;

 private:
  std::vector<ScriptCommand> commands_;
  // The frame a command is due on: its own, moved on by the waits before it.
  long long DueFrame(const ScriptCommand& c) const { return c.frame + shift_; }

  PressHandler press_;
  OnScreenCheck onScreen_;
  long long shift_ = 0;
  size_t next_ = 0;
  size_t nextPress_ = 0;
  int failedPresses_ = 0;
};

}  // namespace engine
