// The SDK key of the shipped configuration never leaves the configuration:
// a whole headless game with a win, its interstitial and the next level,
// and the authoring command line, are searched for it in every log line,
// every file the run writes and everything it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "game/services/ads/mediation/TMediation_Config.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program; its standard output and error go to `output`.
int RunProgram(std::vector<std::string> args, const fs::path& output) {
  args.insert(args.begin(), TR_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int code = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return code;
}

TEST(AdsKey, NeverReachesALogAFileOrTheOutput) {
  const fs::path dir = fs::temp_directory_path() / ("tr_adskey_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "prefs");
  const std::string shipped = engine::Resources::LoadText("tarn_mediation_config").value_or("");
  TMediation::TMediation_Config::config c;
  ASSERT_TRUE(TMediation::TMediation_Config::Parse(shipped, "shipped", c));
  const std::string key = c.max->MaxSdkKey;
  ASSERT_GE(key.size(), 16u);
  // Any run of 8 of its characters but the last four would give it away.
  std::vector<std::string> pieces = {key};
  for (size_t i = 0; i + 8 <= key.size() - 4; i += 4) pieces.push_back(key.substr(i, 8));

  // Level 4 (the first with interstitials) won from the developer panel at
  // frame 260, its interstitial once its solve clip has been seen, the next
  // level at frame 620, won again.
  std::ofstream(dir / "script.jsonl") << R"({"frame": 260, "press": "Gameplay/DevPanel/Panel/WinButton"})"
                                         "\n"
                                      << R"({"frame": 620, "press": "Gameplay/Bottom/NextButton"})"
                                         "\n"
                                      << R"({"frame": 680, "press": "Gameplay/DevPanel/Panel/WinButton"})"
                                         "\n";
  ASSERT_EQ(RunProgram({"--headless", "--frames", "860", "--level", "4", "--dev", "--log-level", "info",
                        "--prefs", (dir / "prefs").string(), "--script", (dir / "script.jsonl").string(),
                        "--screenshot", (dir / "ad.png@480").string(), "--screenshot", (dir / "end.png")},
                       dir / "game.txt"),
            0)
      << ReadFile(dir / "game.txt");
  const std::string game = ReadFile(dir / "game.txt");
  EXPECT_NE(game.find("Show Interstitial"), std::string::npos) << "the run shows an ad";
  EXPECT_NE(game.find("[MAX setup] MaxSdkKey  InterstitialAdUnitId"), std::string::npos);

  // The authoring command on a copy of the shipped file.
  fs::create_directories(dir / "project/Assets/1TarnMediationSDK/Resources");
  std::ofstream(dir / "project" / TMediation::TMediation_Config::configPath) << shipped;
  ASSERT_EQ(
      RunProgram({"mediation-config", "--project", (dir / "project").string(), "show"}, dir / "show.txt"), 0);
  ASSERT_EQ(
      RunProgram({"mediation-config", "--project", (dir / "project").string(), "set-max", "--banner", "b-2"},
                 dir / "set.txt"),
      0);
  EXPECT_NE(ReadFile(dir / "show.txt").find("****" + key.substr(key.size() - 4)), std::string::npos);

  int searched = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& file = entry.path();
    if (file.filename() == "tarn_mediation_config.txt") continue;  // where it belongs
    const std::string text = ReadFile(file);
    ++searched;
    for (const std::string& piece : pieces)
      EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in " << file;
  }
  EXPECT_GE(searched, 7);  // outputs, the log, prefs, analytics, screenshots, the script
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
