/*
 * Reads a whole file into the caller's string, with each failure turned into a status and a phrase
 * that fits after the path in a log line. The path is opened first, and type and size are then
 * checked on the descriptor, so the file that was checked is the one that gets read. The content
 * follows in chunks until end of file. When the result is not ok, text is empty.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Uses a larger unit only when it divides evenly, so no limit is rounded: 2097152 gives "2 MB",
// 1572864 gives "1536 kB" and 1500 gives "1500 bytes".
std::string SizeWords(size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " kB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

RegularFile::Result RegularFile::Read(const std::string& path, std::string& text, size_t maxBytes,
                                      bool followLinks) {
  Result result;
  text.clear();
  // O_NONBLOCK: opening a FIFO with no writer returns at once instead of
  // waiting for one; the descriptor is checked before anything is read.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    // Copied at once, since later calls may change errno.
    const int saved = errno;
    if (saved == ENOENT) {
      result.status = Status::Missing;
      // A link whose target is gone is named as such, not as a missing file.
      struct stat link;
      result.error = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                         ? "is a link to a file that does not exist"
                         : "does not exist";
    } else if (saved == ELOOP && !followLinks) {
      result.status = Status::IsLink;
      result.error = "is a link, which is not followed";
    } else {
      // With links followed, a circle of links (ELOOP) also ends here.
      result.status = Status::Unreadable;
      result.error = std::string("cannot be opened (") + std::strerror(saved) + ")";
    }
    return result;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    // The status stays Unreadable, the value a Result starts with; the text is built before close
    // can change errno.
    result.error = std::string("cannot be examined (") + std::strerror(errno) + ")";
    ::close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = Status::NotRegular;
    result.error = std::string("is ") + KindOf(info.st_mode) + ", not a regular file";
    ::close(fd);
    return result;
  }
  // A file of exactly maxBytes passes.
  if (maxBytes != kNoLimit && static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result.status = Status::TooLarge;
    result.error = "is larger than " + SizeWords(maxBytes);
    ::close(fd);
    return result;
  }
  // The size may change while it is read; the limit holds either way.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = std::string("cannot be read (") + std::strerror(errno) + ")";
      ::close(fd);
      text.clear();
      return result;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
    // Checked after the append, so text can exceed the limit by at most one chunk before it is
    // cleared.
    if (maxBytes != kNoLimit && text.size() > maxBytes) {
      result.status = Status::TooLarge;
      result.error = "is larger than " + SizeWords(maxBytes);
      ::close(fd);
      text.clear();
      return result;
    }
  }
  ::close(fd);
  result.status = Status::Read;
  return result;
}

}  // namespace engine
