#pragma once
// The program: reads the command line, boots the engine and the scene, runs
// the frames and ends the run. main() only calls GameMain.
//
// The game's own flags plug in as hooks: a GameHook declares its flags on
// the parser and acts at the stages of the boot it needs, so a new flag is
// one hook, added in GameHooks() in GameMain.cpp or with AddGameHook from
// the game's own code. Their values live in GameOptions' game section.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace CLI {
class App;
}

// Exit codes of a run.
constexpr int kExitOk = 0;
constexpr int kExitFailed =
    1;  // the run itself failed (no assets, no video, no scene, a screenshot not written)
constexpr int kExitBadUsage = 2;  // a bad flag, flag value or script

struct ScreenshotRequest {
  std::string file;
  long long frame = 0;  // taken after this frame is drawn; 0: after the last frame
};

struct GameOptions {
  // ---- The engine's flags ----
  bool headless = false;
  long long frames = 0;  // 0: until the player quits (headless runs default to kHeadlessFrames)
  std::string script;
  std::string record;
  std::string replay;
  std::string prefs;   // data folder: prefs.json, analytics.jsonl, the log
  std::string assets;  // --assets DIR: the game's data; empty: looked for (Resources::AssetsPlaces)
  std::vector<ScreenshotRequest> screenshots;
  std::optional<uint64_t> seed;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::string scene = "Game";
  // A folder the run made for itself and removes when it ends.
  std::string scratchFolder;

  static constexpr long long kHeadlessFrames = 600;

  // ---- The game's flags ----
  // Each hook in GameHooks() keeps its values here (--level N,
  // --reset-progress, --dev, --window WxH, --ads MODE, --check-levels [N...]).
  int level = 0;                                // --level N: open at this level
  bool levelGiven = false;                      // false: where the player left off
  bool resetProgress = false;                   // --reset-progress
  bool dev = false;                             // --dev: show the developer panel
  std::optional<std::vector<int>> checkLevels;  // --check-levels: the numbers, empty for all
  std::string ads = "fill";                     // --ads MODE: how the test ad network behaves
  std::optional<int> demo;  // --demo [N]: the game plays itself, N levels (0: until a person takes over)
};

// One concern of the game on the command line. Every stage may be left empty.
struct GameHook {
  std::string name;
  // Declares its flags on the parser, storing into the options.
  std::function<void(CLI::App&, GameOptions&)> addFlags;
  // Checks the parsed values: an error message ends the run with
  // kExitBadUsage; empty means all is well.
  std::function<std::string(GameOptions&)> validate;
  // Preferences, analytics, random numbers, resources and the platform are
  // up; the scene is not loaded yet.
  std::function<void(const GameOptions&)> beforeScene;
  // The scene is loaded and awake; no frame has run yet.
  std::function<void(const GameOptions&)> afterScene;
  // A mode that runs instead of the frames (a level checker): its exit
  // code, or nullopt to go on with the usual run.
  std::function<std::optional<int>(const GameOptions&)> run;
};

// The hooks, in the order they act.
std::vector<GameHook>& GameHooks();
// Adds a hook from anywhere in the game (a static initialiser in its .cpp).
bool AddGameHook(GameHook hook);

// Parses a --screenshot value, "FILE" or "FILE@FRAME". False, with the
// reason in error, for an empty file or a frame that is not 1 or more.
bool ParseScreenshot(const std::string& value, ScreenshotRequest& out, std::string& error);

// Each side of a --window: a window smaller than this cannot show a
// readable screen, a larger one only costs memory and frame time.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 4096;

// Parses a --window value, "WIDTHxHEIGHT" with each side from
// kMinWindowSide to kMaxWindowSide pixels. False for anything else.
bool ParseWindowSize(const std::string& value, int& width, int& height);

// One line about a window shape outside the portrait shapes the game is
// laid out for (3:4 to 9:20), or "" for one inside them.
std::string WindowShapeNote(int width, int height);

// The whole program: main() only calls it. Tests run the built program as
// a child process rather than calling it, so each run has a fresh process.
int GameMain(int argc, char** argv);
