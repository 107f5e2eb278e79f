#include "engine/core/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string& EventFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void Analytics::SetFolder(const std::string& folder) {
  EventFolder() = folder;
  if (folder.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Log::Error("Analytics: cannot create folder " + folder + " (" + ec.message() + ")");
}

void Analytics::LogEvent(const std::string& name) {
  Log::Info("Analytics: " + name);
  const std::string& folder = EventFolder();
  if (folder.empty()) return;

  nlohmann::ordered_json event;
  event["time"] = static_cast<long long>(std::time(nullptr));
  event["event"] = name;
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // Opened, appended to and closed for every event, in one write: a crash
  // loses at most the line being written.
  const std::string path = (fs::path(folder) / "analytics.jsonl").string();
  // A link planted in its place is not written through.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Analytics: cannot open " + path + " (" + std::strerror(errno) + "); event " + name +
               " not stored");
    return;
  }
  const ssize_t written = ::write(fd, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size()))
    Log::Error("Analytics: cannot append to " + path + " (" + std::strerror(errno) + "); event " + name +
               " not stored");
  ::close(fd);
}

}  // namespace engine
