#pragma once
// Where the player's data lives when no --prefs folder is given: SDL's
// per-user folder for the game (preferences, analytics, the log), the lock
// that keeps a second copy of the game out of it, and private scratch
// folders for runs that must not touch it; and where the program itself is,
// which is where its assets are looked for first.
#include <string>

namespace engine {

// The folder, created if needed; empty (with an error line) when the
// system has none to give.
std::string UserDataFolder();

// The folder the running executable is in (with a trailing slash); empty
// when the system cannot tell.
std::string ExecutableFolder();

// Holds an exclusive lock on a data folder for as long as it lives, so two
// games never save over each other's progress. The lock goes with the
// process, so a game that is killed leaves nothing to clean up.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False, with the reason in error, when another game holds the folder or
  // it cannot be opened.
  bool Acquire(const std::string& folder, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A new folder only this user can enter, under the system's temporary
// folder, named prefix + random letters; empty (with the reason in error)
// when none can be made.
std::string MakePrivateTempFolder(const std::string& prefix, std::string& error);

}  // namespace engine
