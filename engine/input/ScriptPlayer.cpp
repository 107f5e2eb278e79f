#include "engine/input/ScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, PressHandler press)
    : commands_(std::move(commands)), press_(std::move(press)) {}

void ScriptPlayer::Feed(long long frame) {
  for (; next_ < commands_.size() && commands_[next_].frame <= frame; ++next_) {
    const ScriptCommand& c = commands_[next_];
    switch (c.kind) {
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

void ScriptPlayer::RunPresses(long long frame) {
  for (; nextPress_ < commands_.size() && commands_[nextPress_].frame <= frame; ++nextPress_) {
    const ScriptCommand& c = commands_[nextPress_];
    if (c.kind != ScriptCommand::Kind::Press) continue;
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
