/*
 * Each message goes through Write, which stamps it with the frame number, keeps a copy while
 * capturing, then prints it to stderr and the open file if its level is high enough. One LogState,
 * built on first use, holds the level, the file and the captured lines for all the calls. OpenFile
 * and the size check in Write both start a new file through OpenAt, after closing the current one.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Time.h"

namespace engine {
namespace {

// A long session starts a fresh file once this one grows past this size;
// the full one becomes "touchriddles.log.1".
constexpr long kMaxFileBytes = 2 * 1024 * 1024;
constexpr const char* kFileName = "touchriddles.log";

struct LogState {
  LogLevel level = LogLevel::Info;
  std::FILE* file = nullptr;
  std::filesystem::path filePath;
  long fileBytes = 0;
  bool capturing = false;
  std::vector<LogLine> captured;

  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

// Moves the current file (if any) to ".1", replacing an older one.
void RotateAside(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::filesystem::path old = path;
  old += ".1";
  std::filesystem::rename(path, old, ec);
}

// Opened without following a link planted in the file's place.
std::FILE* OpenForWriting(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) ::close(fd);
  return file;
}

// The caller must have closed s.file, since the pointer is overwritten here. When opening fails it
// is left null, which Write takes as stderr only.
bool OpenAt(LogState& s, const std::filesystem::path& path) {
  RotateAside(path);
  s.file = OpenForWriting(path);
  s.filePath = path;
  s.fileBytes = 0;
  return s.file != nullptr;
}

void Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  const long long frame = Time::frameCount;
  // Captured ahead of the level check, so tests also see silenced lines: with the level at None
  // (2), even an Error (1) stops at the next line.
  if (s.capturing) s.captured.push_back({level, frame, text});
  if (level < s.level) return;

  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "[%lld] %s ", frame, level == LogLevel::Error ? "ERROR" : "info ");
  std::fprintf(stderr, "%s%s\n", prefix, text.c_str());

  if (!s.file) return;
  const int written = std::fprintf(s.file, "%s%s\n", prefix, text.c_str());
  // Flushed line by line so the file still tells the story after a crash.
  std::fflush(s.file);
  if (written > 0) s.fileBytes += written;
  // Checked after the write, so a line stays whole in one file: at 2,097,100 bytes a 60-byte line
  // still lands here, then 2,097,160 exceeds 2,097,152 and a new file begins.
  if (s.fileBytes > kMaxFileBytes) {
    std::fclose(s.file);
    s.file = nullptr;
    OpenAt(s, s.filePath);
  }
}

}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::SetLevel(LogLevel level) { State().level = level; }

void Log::OpenFile(const std::string& folder) {
  CloseFile();
  if (folder.empty()) return;
  LogState& s = State();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
  if (!OpenAt(s, path)) Error("Log: cannot write " + path.string() + "; logging to stderr only");
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.fileBytes = 0;
}

void Log::StartCapture() {
  LogState& s = State();
  s.captured.clear();
  s.capturing = true;
}

std::vector<LogLine> Log::StopCapture() {
  LogState& s = State();
  s.capturing = false;
  std::vector<LogLine> lines = std::move(s.captured);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  s.captured.clear();
  return lines;
}

// The live list, not a copy: it grows with later captured lines and is emptied by StartCapture and
// StopCapture.
const std::vector<LogLine>& Log::Captured() { return State().captured; }

int Log::CapturedErrors(const std::string& text) {
  int count = 0;
  for (const LogLine& line : State().captured)
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace engine
