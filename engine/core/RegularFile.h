#pragma once
// RegularFile: the one way the game reads a file it is given (prefs, input
// scripts and replays, levels, scenes, texts, sprites, the mediation
// configuration). The file is opened without blocking and checked on the
// open descriptor, so a FIFO, a device or a folder put in its place is one
// clear error instead of a hang or an endless read; at most maxBytes are
// read.
#include <cstddef>
#include <string>

namespace engine {

struct RegularFile {
  enum class Status {
    Read,        // text holds the whole file
    Missing,     // no file at the path
    IsLink,      // a link, and links were not to be followed
    NotRegular,  // a FIFO, device, socket or folder
    TooLarge,    // larger than maxBytes
    Unreadable,  // the system refused to open or read it
  };
  struct Result {
    Status status = Status::Unreadable;
    // Why the file was not read, in words for a log line ("is a FIFO, not
    // a regular file"); empty when it was.
    std::string error;
    bool ok() const { return status == Status::Read; }
  };

  static constexpr size_t kNoLimit = static_cast<size_t>(-1);

  // Reads the file at path into text. followLinks false refuses a link at
  // the last step of the path.
  static Result Read(const std::string& path, std::string& text, size_t maxBytes = kNoLimit,
                     bool followLinks = true);
};

}  // namespace engine
