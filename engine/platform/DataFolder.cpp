#include "engine/platform/DataFolder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

std::string UserDataFolder() {
  // An empty or relative XDG_DATA_HOME means "not set" to every program
  // that follows the base directory rules; taken as it is, it would put the
  // data folder at the root of the file system or wherever the game was
  // started from.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') ::unsetenv("XDG_DATA_HOME");
  char* path = SDL_GetPrefPath("TouchRiddles", "TouchRiddles");
  if (!path) {
    Log::Error(std::string("no user data folder (") + SDL_GetError() + "); progress is kept in memory only");
    return {};
  }
  std::string folder = path;
  SDL_free(path);
  return folder;
}

std::string ExecutableFolder() {
  char* path = SDL_GetBasePath();
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  // An earlier lock goes first, so a failed Acquire leaves the object holding nothing.
  Release();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "the data folder " + folder + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  // LOCK_NB makes a folder that is already locked fail at once with EWOULDBLOCK instead of waiting
  // for its holder.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    const int saved = errno;
    ::close(fd);
    error = saved == EWOULDBLOCK
                ? "the data folder " + folder +
                      " is in use by another running copy of the game; close it or pick "
                      "another folder with --prefs"
                : "the data folder " + folder + " cannot be locked (" + std::strerror(saved) + ")";
    return false;
  }
  fd_ = fd;
  return true;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

std::string MakePrivateTempFolder(const std::string& prefix, std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary folder (" + ec.message() + ")";
    return {};
  }
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp writes the chosen letters over the six X's in place, so it needs a writable copy that
  // ends in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody could guess.
  if (!::mkdtemp(name.data())) {
    error = "cannot make a folder in " + base.string() + " (" + std::strerror(errno) + ")";
    return {};
  }
  return name.data();
}

}  // namespace engine
