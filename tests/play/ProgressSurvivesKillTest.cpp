// Runs the real game binary: wins a level through the developer panel, is
// killed with SIGKILL right after the win is stored, and must resume at
// the next level when started again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the game with args; its stderr comes back through the returned pipe.
pid_t Launch(const std::vector<std::string>& args, int& stderrFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TR_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TR_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  stderrFd = fds[0];
  return pid;
}

// Reads stderr line by line until one contains `text`; false at its end.
bool ReadUntil(FILE* in, const std::string& text, std::string& seen) {
  char line[4096];
  while (fgets(line, sizeof line, in)) {
    seen += line;
    if (std::string(line).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string LastStartedLevel(const fs::path& analytics) {
  std::ifstream in(analytics);
  std::string last;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("start_level_");
    if (at != std::string::npos) last = line.substr(at, line.find('"', at) - at);
  }
  return last;
}

TEST(ProgressSurvivesKill, ResumesAtTheNextLevelAfterAKillRightAfterTheWin) {
  const fs::path dir = fs::temp_directory_path() / ("tr_kill_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "win.jsonl";
  // Wins as soon as the developer panel of the gameplay screen is up,
  // however long loading takes.
  std::ofstream(script) << R"({"frame": 1, "wait": "Gameplay/DevPanel/Panel/WinButton"})"
                        << "\n"
                        << R"({"frame": 1, "press": "Gameplay/DevPanel/Panel/WinButton"})"
                        << "\n";

  int errFd = -1;
  const pid_t game = Launch({"--headless", "--prefs", dir.string(), "--level", "3", "--dev", "--script",
                             script.string(), "--frames", "3000"},
                            errFd);
  ASSERT_GT(game, 0);
  FILE* err = fdopen(errFd, "r");
  std::string seen;
  const bool saved = ReadUntil(err, "Progress saved: CurLevel 4, CurPlayingLevel 4", seen);
  kill(game, SIGKILL);
  int status = 0;
  waitpid(game, &status, 0);
  fclose(err);
  ASSERT_TRUE(saved) << seen;
  EXPECT_TRUE(WIFSIGNALED(status));

  const pid_t again = Launch({"--headless", "--prefs", dir.string(), "--frames", "240"}, errFd);
  ASSERT_GT(again, 0);
  err = fdopen(errFd, "r");
  seen.clear();
  ReadUntil(err, "\n\n\n", seen);  // to the end of the run
  fclose(err);
  waitpid(again, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << seen;
  EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
  EXPECT_EQ(LastStartedLevel(dir / "analytics.jsonl"), "start_level_4") << seen;
  fs::remove_all(dir);
}

}  // namespace
