#pragma once
// Log: info and error lines to stderr and to a rotating file in the user's
// data folder. Every line carries the frame number. Tests capture lines.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Error = 1, None = 2 };

struct LogLine {
  LogLevel level;
  long long frame;
  std::string text;
};

struct Log {
  static void Info(const std::string& text);
  static void Error(const std::string& text);

  // Lines below this level are not printed (still captured).
  static void SetLevel(LogLevel level);
  // Starts writing "touchriddles.log" in folder (the previous run's goes to
  // "touchriddles.log.1"). Empty folder: stderr only.
  static void OpenFile(const std::string& folder);
  static void CloseFile();

  // Capture for tests: every line from now on is also kept in memory.
  static void StartCapture();
  static std::vector<LogLine> StopCapture();
  static const std::vector<LogLine>& Captured();
  // Count of captured error lines containing text (all when text is empty).
  static int CapturedErrors(const std::string& text = {});
};

}  // namespace engine
