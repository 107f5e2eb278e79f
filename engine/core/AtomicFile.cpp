/*
 * Carries new text through a temporary file, an fsync, a close and a rename, in that order, and
 * then syncs the folder; each step runs only when the one before it succeeded. The temporary name
 * links writing to cleaning up: the process id follows a fixed prefix, and the search for
 * leftovers reads it back from there. Nothing is shared between calls except the counter that goes
 * into those names.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine::AtomicFile {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string TemporaryPrefix(const std::string& path) { return fs::path(path).filename().string() + ".tmp-"; }

// One write may accept only part of the text, so p and left move on by that amount until nothing
// remains. Empty text succeeds without a write.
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

// A temporary name no one else has: this process, a counter and a random
// part, opened with O_EXCL and O_NOFOLLOW. Returns the descriptor (or -1).
int CreateTemporary(const std::string& path, std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  const fs::path prefix = fs::path(FolderOf(path)) / TemporaryPrefix(path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld-%u-%08x", static_cast<long>(::getpid()), ++counter,
                  static_cast<unsigned>(entropy()));
    name = prefix.string() + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name that is already taken is worth another try; any other error is returned at once,
    // with errno still set for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool Replace(const std::string& path, const std::string& text, std::string& error) {
  const std::string folder = FolderOf(path);
  std::string tmp;
  // Records the step and errno, and removes the temporary file if there is one.
  const auto fail = [&](const std::string& step, bool removeTmp) {
    // Taken first, because building the message and the unlink below may change errno.
    const int saved = errno;
    error = step + ": " + std::strerror(saved);
    if (removeTmp) ::unlink(tmp.c_str());
    return false;
  };

  const int fd = CreateTemporary(path, tmp);
  if (fd < 0) return fail("create a temporary file in " + folder, false);
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    // close may overwrite errno, which fail reads, so the cause of the failed write or sync is put
    // back.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("write " + tmp, true);
  }
  if (::close(fd) != 0) return fail("close " + tmp, true);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", true);
  // The new file is in place from here on; what fails now is only its
  // surviving a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("open folder " + folder + " to sync it", false);
  if (::fsync(dir) != 0) {
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return fail("sync folder " + folder, false);
  }
  ::close(dir);
  return true;
}

std::vector<std::string> Leftovers(const std::string& path) {
  std::vector<std::string> found;
  const std::string prefix = TemporaryPrefix(path);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
    // For "save.json.tmp-4321-7-0a1b2c3d" parsing starts after "save.json.tmp-" and stops at the
    // next dash, giving 4321.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack of
    // permission means it does, so only ESRCH counts as gone. An id of 0 or less names no single
    // process and never reaches kill.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
      found.push_back(it->path().string());
  }
  return found;
}

void RemoveLeftovers(const std::string& path) {
  for (const std::string& leftover : Leftovers(path)) ::unlink(leftover.c_str());
}

}  // namespace engine::AtomicFile
