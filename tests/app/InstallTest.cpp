// Installs the game into a throw-away prefix, starts it from an unrelated
// folder and checks that it draws the real loading screen from its installed
// data. scripts/test also runs this against a fresh release install, named
// by TR_INSTALLED_GAME.
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Runs program with args in folder, as a player starting it from there would.
RunResult RunIn(const fs::path& folder, const std::string& program, const std::vector<std::string>& args) {
  const fs::path log = folder / "output.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  RunResult r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  r.output = text.str();
  return r;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture ReadPng(const fs::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return p;
  p.width = rgb->w;
  p.height = rgb->h;
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch;
    p.rgb.insert(p.rgb.end(), row, row + rgb->w * 3);
  }
  SDL_FreeSurface(rgb);
  return p;
}

// Mean difference per colour channel, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return a.rgb.empty() ? 255 : sum / static_cast<double>(a.rgb.size());
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tr_install_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "reference");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(InstalledGame, DrawsTheLoadingScreenFromAnyFolder) {
  fs::path prefix = dir / "prefix";
  std::string game;
  if (const char* installed = std::getenv("TR_INSTALLED_GAME"); installed && *installed) {
    game = installed;
    prefix = fs::path(game).parent_path().parent_path();
  } else {
    const RunResult install = RunIn(dir, TR_CMAKE, {"--install", TR_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.code, 0) << install.output;
    game = (prefix / "bin/touchriddles").string();
  }
  ASSERT_TRUE(fs::exists(game)) << game;
  EXPECT_TRUE(fs::exists(prefix / "share/touchriddles/Assets/Scenes/Game.json"));
  std::ifstream desktop(prefix / "share/applications/touchriddles.desktop");
  std::stringstream entry;
  entry << desktop.rdbuf();
  EXPECT_NE(entry.str().find("Exec=touchriddles"), std::string::npos) << entry.str();
  EXPECT_NE(entry.str().find("Icon=touchriddles"), std::string::npos) << entry.str();
  const Picture icon = ReadPng(prefix / "share/icons/hicolor/256x256/apps/touchriddles.png");
  EXPECT_EQ(icon.width, 256);
  EXPECT_EQ(icon.height, 256);

  // The same first second, from the installed game in an unrelated folder
  // and from this build in the source tree.
  const std::vector<std::string> args = {"--headless", "--frames", "60",   "--screenshot",
                                         "s.png",      "--prefs",  "prefs"};
  const RunResult installed = RunIn(dir / "elsewhere", game, args);
  ASSERT_EQ(installed.code, 0) << installed.output;
  const std::string assets = (prefix / "share/touchriddles/Assets").lexically_normal().string();
  EXPECT_NE(installed.output.find("Assets: " + assets), std::string::npos) << installed.output;
  // The ad adapter logs its loads at error level; nothing else may be an error.
  std::istringstream lines(installed.output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("ERROR") != std::string::npos) {
      EXPECT_NE(line.find("[MAX] Load "), std::string::npos) << line;
    }
  EXPECT_TRUE(fs::exists(dir / "elsewhere/prefs/prefs.json"));

  const RunResult reference = RunIn(dir / "reference", TR_BINARY, args);
  ASSERT_EQ(reference.code, 0) << reference.output;
  const Picture shot = ReadPng(dir / "elsewhere/s.png");
  const Picture expected = ReadPng(dir / "reference/s.png");
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);
  ASSERT_EQ(expected.width, shot.width);
  ASSERT_EQ(expected.height, shot.height);
  EXPECT_LT(MeanDifference(shot, expected), 2.0);
}

}  // namespace
