/*
 * Registers a queue observer while the output file is open and writes each queued input that
 * converts to a command as one script line. Stop or a failed write removes the observer and closes
 * the file.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// The observer captures this, so it must be unregistered before the object goes away.
InputRecorder::~InputRecorder() { Stop(); }

bool InputRecorder::Start(const std::string& file, std::string& error) {
  Stop();
  file_ = file;
  error_.clear();
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = file + ": cannot be written";
    return false;
  }
  Input::SetQueueObserver([this](const QueuedInput& q) {
    // Input queued while frame N runs its platform phase is played in frame N.
    if (auto c = CommandFromQueued(q, Time::frameCount)) Write(*c);
  });
  return true;
}

void InputRecorder::Stop() {
  if (!out_.is_open()) return;
  Input::SetQueueObserver({});
  out_.close();
  // Closing can fail on its own; an earlier message is kept.
  if (!out_ && error_.empty()) error_ = file_ + ": the recording could not be written to the end";
}

void InputRecorder::Write(const ScriptCommand& command) {
  if (!out_.is_open()) return;
  out_ << FormatScriptLine(command) << '\n';
  out_.flush();
  if (!out_) {
    // Saved first, because building the message and logging may overwrite errno.
    const int saved = errno;
    error_ = file_ + ": the recording could not be written (" + std::strerror(saved) +
             "); it stops at line " + std::to_string(lines_);
    Log::Error("InputRecorder: " + error_);
    Input::SetQueueObserver({});
    out_.close();
    return;
  }
  ++lines_;
}

}  // namespace engine
