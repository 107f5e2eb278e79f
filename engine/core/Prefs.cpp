#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFileName = "prefs.json";

struct Store {
  std::string folder;  // empty: memory only
  json values = json::object();
  bool unsaved = false;  // the last write failed; the next change retries
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string FilePath(const std::string& folder) { return (fs::path(folder) / kFileName).string(); }

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Replaces the file in one step: the new content goes to a temporary file in
// the same folder, reaches the disk, and is renamed over the old file; the
// folder is synced so the rename itself survives a power cut. A kill at any
// moment leaves either the old file or the new one, never a mix.
bool WriteThrough(const std::string& folder, const std::string& text) {
  const std::string path = FilePath(folder);
  const std::string tmp = path + ".tmp";
  const auto fail = [&](const std::string& step) {
    Log::Error("Prefs: cannot save " + path + " (" + step + ": " + ErrnoText() +
               "); the change is kept in memory");
    return false;
  };

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open " + tmp);
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("write " + tmp);
  }
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("close " + tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("rename");
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("open folder");
  const bool synced = ::fsync(dir) == 0;
  ::close(dir);
  if (!synced) return fail("sync folder");
  return true;
}

void Persist() {
  Store& s = TheStore();
  if (s.folder.empty()) return;
  // Strings that are not valid UTF-8 are written with replacement characters
  // rather than refusing the whole file.
  const std::string text = s.values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  s.unsaved = !WriteThrough(s.folder, text);
}

// A new name beside path for a file that could not be read, so it is kept
// for inspection and never overwritten by a later one.
std::string AsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  std::string name = base;
  for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

void MoveAside(const std::string& path, const std::string& reason) {
  const std::string aside = AsideName(path);
  if (::rename(path.c_str(), aside.c_str()) == 0) {
    Log::Error("Prefs: " + path + " " + reason + "; moved aside to " + aside + "; starting from defaults");
  } else {
    Log::Error("Prefs: " + path + " " + reason + "; could not move it aside (" + ErrnoText() +
               "); starting from defaults");
  }
}

json Load(const std::string& folder) {
  const std::string path = FilePath(folder);
  std::error_code ec;
  if (!fs::exists(path, ec)) return json::object();

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MoveAside(path, "cannot be opened (" + ErrnoText() + ")");
    return json::object();
  }
  std::stringstream text;
  text << in.rdbuf();
  json values = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (values.is_discarded()) {
    MoveAside(path, "is not valid JSON");
    return json::object();
  }
  if (!values.is_object()) {
    MoveAside(path, std::string("holds a JSON ") + values.type_name() + " instead of an object");
    return json::object();
  }
  return values;
}

}  // namespace

void Prefs::Open(const std::string& folder) {
  Store& s = TheStore();
  s.values = json::object();
  s.unsaved = false;
  s.folder.clear();
  if (folder.empty()) {
    Log::Info("Prefs: no folder; values are kept in memory only");
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Prefs: cannot create folder " + folder + " (" + ec.message() +
               "); values are kept in memory only");
    return;
  }
  s.folder = folder;
  s.values = Load(folder);
}

const std::string& Prefs::Folder() { return TheStore().folder; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const json& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (it->is_number_unsigned()) {
    const auto v = it->get<unsigned long long>();
    return v <= static_cast<unsigned long long>(INT_MAX) ? static_cast<int>(v) : defaultValue;
  }
  if (it->is_number_integer()) {
    const auto v = it->get<long long>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
  }
  return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Store& s = TheStore();
  const auto it = s.values.find(key);
  if (!s.unsaved && it != s.values.end() && it->is_number_integer() && it->get<long long>() == value) return;
  s.values[key] = value;
  Persist();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const json& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Store& s = TheStore();
  const auto it = s.values.find(key);
  if (!s.unsaved && it != s.values.end() && it->is_string() && it->get_ref<const std::string&>() == value)
    return;
  s.values[key] = value;
  Persist();
}

bool Prefs::HasKey(const std::string& key) { return TheStore().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  if (TheStore().values.erase(key) > 0) Persist();
}

void Prefs::DeleteAll() {
  TheStore().values = json::object();
  Persist();
}

void Prefs::Save() { Persist(); }

}  // namespace engine
