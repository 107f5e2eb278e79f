#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/res/DataLimits.h"
#include "engine/res/LimitedJson.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFileName = "prefs.json";

struct Store {
  std::string folder;  // empty: memory only
  json values = json::object();
  bool unsaved = false;  // the last write failed; the next change retries
  // The file holds every value as it is in memory (read at Open or written
  // since), so a save with nothing new has nothing to write.
  bool durable = false;
  // The file is there but could not be read: it may hold progress, so it is
  // never written over in this run.
  bool keepFile = false;
  int batchDepth = 0;
  bool batchChanged = false;
  int savesWritten = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string FilePath(const std::string& folder) { return (fs::path(folder) / kFileName).string(); }

std::string ErrnoText() { return std::strerror(errno); }

// Replaces the file in one step (AtomicFile): a kill at any moment leaves
// either the old file or the new one, never a mix.
bool WriteThrough(const std::string& folder, const std::string& text) {
  const std::string path = FilePath(folder);
  std::string error;
  if (AtomicFile::Replace(path, text, error)) return true;
  Log::Error("Prefs: cannot save " + path + " (" + error + "); the change is kept in memory");
  return false;
}

void Persist() {
  Store& s = TheStore();
  if (s.batchDepth > 0) {
    s.batchChanged = true;
    return;
  }
  if (s.folder.empty()) return;
  if (s.keepFile) {
    Log::Error("Prefs: not saved: " + FilePath(s.folder) +
               " could not be read at start and is not written over; the change is kept in memory");
    s.unsaved = true;
    return;
  }
  // Strings that are not valid UTF-8 are written with replacement characters
  // rather than refusing the whole file.
  const std::string text = s.values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  s.unsaved = !WriteThrough(s.folder, text);
  if (s.unsaved) return;
  s.durable = true;
  ++s.savesWritten;
}

// A change of the values: stored now, or with the batch it is in.
void Changed() {
  TheStore().durable = false;
  Persist();
}

// A new name beside path for a file that could not be read, so it is kept
// for inspection and never overwritten by a later one.
std::string AsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  std::string name = base;
  for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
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

// The file that is there but cannot be read (no permission, a folder, a
// link): an error, defaults, and the file stays untouched.
json KeepUnreadable(const std::string& path, const std::string& why) {
  TheStore().keepFile = true;
  Log::Error("Prefs: " + path + " cannot be read (" + why +
             "); playing on defaults, and the file is not written over");
  return json::object();
}

json Load(const std::string& folder) {
  const std::string path = FilePath(folder);
  std::string text;
  const RegularFile::Result read = RegularFile::Read(path, text, limits::kMaxPrefsBytes, false);
  if (read.status == RegularFile::Status::Missing) return json::object();  // a first start
  if (read.status == RegularFile::Status::TooLarge) {
    MoveAside(path, read.error);
    return json::object();
  }
  if (!read.ok()) return KeepUnreadable(path, read.error);

  json values;
  JsonParseFault fault;
  std::vector<std::string> dropped;
  if (!ParseJsonObjectDroppingOversized(text, values, fault, dropped)) {
    MoveAside(path, "is not valid JSON (" + fault.Describe() + ")");
    return json::object();
  }
  if (!values.is_object()) {
    MoveAside(path, std::string("holds a JSON ") + values.type_name() + " instead of an object");
    return json::object();
  }
  // Keys the game does not know are kept; values that no real store holds
  // are not, so every later save can still be written.
  for (const std::string& key : dropped)
    Log::Error("Prefs: " + path + ": /" + key + ": nested deeper than " +
               std::to_string(limits::kMaxJsonDepth) + " levels or a list longer than " +
               std::to_string(limits::kMaxListLength) + "; the key is left out");
  return values;
}

// The moment a file was last written, to the nanosecond; false when there
// is no such file.
bool ModifiedAt(const std::string& path, struct timespec& when) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  when = info.st_mtim;
  return true;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// A save killed between writing its temporary file and renaming it leaves
// the newest values in that file. When a leftover holds a whole store (it
// parses as an object) and is newer than the file, it becomes the file; the
// rest of the leftovers are removed. A leftover cut short never parses (the
// closing brace is written last) and is only removed.
void RecoverKilledSave(const std::string& path) {
  std::string best;
  struct timespec bestTime {};
  for (const std::string& leftover : AtomicFile::Leftovers(path)) {
    struct timespec when;
    if (!ModifiedAt(leftover, when) || (!best.empty() && !Later(when, bestTime))) continue;
    std::string text;
    if (!RegularFile::Read(leftover, text, limits::kMaxPrefsBytes, false).ok()) continue;
    json values;
    JsonParseFault fault;
    std::vector<std::string> dropped;
    if (!ParseJsonObjectDroppingOversized(text, values, fault, dropped) || !values.is_object()) continue;
    best = leftover;
    bestTime = when;
  }
  if (best.empty()) return;
  struct timespec current;
  if (ModifiedAt(path, current) && !Later(bestTime, current)) return;
  // The leftover reaches the disk before it takes the file's name.
  const int fd = ::open(best.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(best.c_str(), path.c_str()) != 0) {
    Log::Error("Prefs: cannot take up " + best + ", a complete save a killed run left (" + ErrnoText() + ")");
    return;
  }
  const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  Log::Info("Prefs: " + path + " taken from " + fs::path(best).filename().string() +
            ", a complete save a killed run left, newer than the file");
}

}  // namespace

void Prefs::Open(const std::string& folder) {
  Store& s = TheStore();
  s.values = json::object();
  s.unsaved = false;
  s.keepFile = false;
  s.durable = false;
  s.batchChanged = false;
  s.savesWritten = 0;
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
  RecoverKilledSave(FilePath(folder));
  AtomicFile::RemoveLeftovers(FilePath(folder));
  s.values = Load(folder);
  // What was read is what the file holds; a first start (no file yet) or a
  // file moved aside still gets one at the next save.
  std::error_code exists;
  s.durable = !s.keepFile && fs::is_regular_file(FilePath(folder), exists);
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
  Changed();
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
  Changed();
}

bool Prefs::HasKey(const std::string& key) { return TheStore().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  if (TheStore().values.erase(key) > 0) Changed();
}

void Prefs::DeleteAll() {
  TheStore().values = json::object();
  Changed();
}

void Prefs::Save() {
  if (!TheStore().durable) Persist();
}

bool Prefs::HoldsWholeNumber(const std::string& key, int lowest, int highest) {
  const json& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end()) return true;
  if (it->is_number_unsigned()) {
    const unsigned long long v = it->get<unsigned long long>();
    return highest >= 0 && v <= static_cast<unsigned long long>(highest) &&
           static_cast<long long>(v) >= lowest;
  }
  if (it->is_number_integer()) return it->get<long long>() >= lowest && it->get<long long>() <= highest;
  return false;
}

std::string Prefs::StoredText(const std::string& key) {
  const json& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end()) return "nothing";
  std::string text = it->dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

void Prefs::SetAside(const std::string& reason) {
  Store& s = TheStore();
  if (s.folder.empty()) return;
  const std::string path = FilePath(s.folder);
  const std::string aside = AsideName(path);
  // A second name for the same file: the copy stays as it is when the next
  // save replaces prefs.json.
  if (::link(path.c_str(), aside.c_str()) == 0) {
    Log::Error("Prefs: " + path + " " + reason + "; kept as " + aside + "; playing on what could be read");
    return;
  }
  const std::string why = ErrnoText();
  // Nothing will be written over a file that could not be kept.
  s.keepFile = true;
  Log::Error("Prefs: " + path + " " + reason + "; could not keep a copy (" + why +
             "); playing on what could be read, and the file is not written over");
}

int Prefs::SavesWritten() { return TheStore().savesWritten; }

Prefs::Batch::Batch() { ++TheStore().batchDepth; }

Prefs::Batch::~Batch() { Commit(); }

void Prefs::Batch::Commit() {
  if (!open_) return;
  open_ = false;
  Store& s = TheStore();
  if (--s.batchDepth > 0 || !s.batchChanged) return;
  s.batchChanged = false;
  Persist();
}

}  // namespace engine
