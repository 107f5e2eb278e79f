#pragma once
// InputRecorder: writes everything that goes into the input queue, as script
// lines at the frame it was queued in, so --replay plays the session back.
// Each line is flushed as it is written: a run that crashes still leaves
// the input that led there.
#include <fstream>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Starts writing file (replacing it) and watching the input queue. False,
  // with the reason in error, when the file cannot be written.
  bool Start(const std::string& file, std::string& error);
  void Stop();
  bool recording() const { return out_.is_open(); }
  int linesWritten() const { return lines_; }
  // The recording stopped because a line could not be written (a full disk):
  // logged once, and the run reports it at its end.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Writes a command that does not pass through the queue (a press).
  void Write(const ScriptCommand& command);

 private:
  std::ofstream out_;
  std::string file_;
  std::string error_;
  int lines_ = 0;
};

}  // namespace engine
