/*
 * Plays a frame-sorted command list with two cursors over the same vector. Feed advances the
 * first, queueing input and stepping over presses; RunPresses follows with the second and never
 * passes the first. Within a frame Feed has to run before RunPresses, or a press due then is not
 * reached yet.
 */
#include "engine/input/ScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, PressHandler press, OnScreenCheck onScreen)
    : commands_(std::move(commands)), press_(std::move(press)), onScreen_(std::move(onScreen)) {}

void ScriptPlayer::Feed(long long frame) {
  for (; next_ < commands_.size() && DueFrame(commands_[next_]) <= frame; ++next_) {
    const ScriptCommand& c = commands_[next_];
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
        // Without a check the wait could never end, so it is passed over and later frames are not
        // moved.
        if (!onScreen_) {
          Log::Error("script: nothing can look for \"" + c.value + "\" in this run; not waiting");
          break;
        }
        if (!onScreen_(c.value)) return;  // held: looked for again next frame
        // Assigned, not added: c.frame is in script time, so the difference is already the whole
        // delay. A wait at 5 met on frame 65 gives 60, and a command at 10 then runs on 70.
        shift_ = frame - c.frame;
        break;
      case ScriptCommand::Kind::Touch:
        Input::Queue({c.phase, c.finger, Screen::CanvasToScreen(c.canvasPosition)});
        break;
      case ScriptCommand::Kind::Key:
        Input::QueueKey(c.value);
        break;
      case ScriptCommand::Kind::Text:
        Input::QueueText(c.value);
        break;
      case ScriptCommand::Kind::Backspace:
        for (int i = 0; i < c.count; ++i) Input::QueueBackspace();
        break;
      case ScriptCommand::Kind::FocusLost:
        Input::CancelAll();
        break;
      case ScriptCommand::Kind::Press:
        break;  // RunPresses
    }
  }
}

const std::string& ScriptPlayer::waitingFor() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return next_ < commands_.size() && commands_[next_].kind == ScriptCommand::Kind::Wait
             ? commands_[next_].value
             : kNone;
}

void ScriptPlayer::RunPresses(long long frame) {
  // Only what Feed has let through: nothing past a wait that still holds.
  for (; nextPress_ < next_ && DueFrame(commands_[nextPress_]) <= frame; ++nextPress_) {
    const ScriptCommand& c = commands_[nextPress_];
    if (c.kind != ScriptCommand::Kind::Press) continue;
    // Told before the press is tried, so failed presses are reported too.
    if (onPress) onPress(c);
    if (!press_) {
      Log::Error("script: nothing can press \"" + c.value + "\" in this run");
      ++failedPresses_;
    } else if (!press_(c.value)) {
      ++failedPresses_;
    }
  }
}

}  // namespace engine
