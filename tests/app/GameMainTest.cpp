// Runs the real program, headless, and checks what a caller sees: exit
// codes, messages, screenshots and recordings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "engine/platform/DataFolder.h"

// The inherited environment, which Run copies into the one it gives the child.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The code stays -1 when the program could not be started or was ended by a signal, so neither
// case can pass for a normal exit.
struct RunResult {
  int code = -1;
  std::string output;  // stdout and stderr together
};

class GameMainRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("tr_main_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The error_code overload reports a failed removal without throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
  // A file that cannot be opened reads as an empty string, so callers that need it check the size
  // or content.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The program with these arguments, its output caught in a file, with
  // extra "NAME=value" entries in its environment.
  RunResult Run(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) const {
    std::vector<char*> env;
    // The extra entries go ahead of the inherited ones, so a lookup that takes the first match
    // finds the test's TMPDIR and not the outer one.
    for (std::string& e : extraEnv) env.push_back(e.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    // The program path doubles as argv[0]; posix_spawn takes it from there and does no PATH
    // search. The pointers gathered below point into args, so the vector must not change after
    // this.
    args.insert(args.begin(), TR_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = Path("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncated on each run, so a test that runs the program twice sees only the latest output in
    // the file. Each RunResult keeps its own copy.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: descriptor 2 becomes a copy of whatever descriptor 1 is at that
    // moment.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
      int status = 0;
      // Waiting first means the log is complete when it is read below.
      waitpid(pid, &status, 0);
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.output = Read(log);
    return r;
  }
  // A headless run of a few frames with its own data folder.
  RunResult Headless(std::vector<std::string> args, int frames = 4) const {
    // Runs within one test share this prefs folder, which lets a second run meet what the first
    // one stored. The error log level keeps ordinary messages out of the output that tests search
    // and count.
    std::vector<std::string> all = {
        "--headless", "--frames", std::to_string(frames), "--prefs", Path("prefs"), "--log-level", "error"};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all);
  }

  fs::path dir;
};

TEST_F(GameMainRun, BadFlagsAndValuesExitWithTwoAndSayWhy) {
  Write("not_a_folder", "x");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--screenshot", "@5"}, "no file name"},
      {{"--screenshot", Path("a.png@0")}, "from 1"},
      {{"--frames", "10", "--screenshot", Path("a.png@11")}, "after the last frame"},
      {{"--screenshot", Path("missing/a.png")}, "does not exist"},
      {{"--scene", "../Game"}, "--scene"},
      {{"--script", Path("nope.jsonl")}, "--script"},
      {{"--prefs", Path("not_a_folder")}, "not a folder"},
      {{"--record", Path("missing/rec.jsonl")}, "--record"},
      {{"--window", "600"}, "WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "WIDTHxHEIGHT"},
      {{"--window", "-600x800"}, "--window"},
      {{"--seed", ""}, "--seed \"\": expected a whole number"},
      {{"--seed", "-1"}, "--seed \"-1\": expected a whole number"},
      {{"--seed", "18446744073709551616"}, "expected a whole number from 0 to 18446744073709551615"},
      {{"--screenshot", Path("a.png@-1")}, "from 1"},
      {{"--script", Path("play.jsonl"), "--record", Path("play.jsonl")},
       "that is the input file being played"},
      {{"--script", "/dev/zero"}, "/dev/zero: is a character device, not a regular file"},
      // Opened without blocking, so a FIFO with no writer is refused at once.
      {{"--script", Path("fifo")}, "fifo: is a FIFO, not a regular file"},
      {{"--replay", Path("fifo")}, "fifo: is a FIFO, not a regular file"},
      {{"--window", "8192x8192"}, "each from 200 to 4096"},
      {{"--window", "199x400"}, "each from 200 to 4096"},
      {{"--window", "600x4097"}, "each from 200 to 4096"},
      {{"--level", "five"}, "expected a level number"},
      {{"--level", "1e3"}, "expected a level number"},
      {{"--demo", "three"}, "--demo: \"three\" is not a number"},
      {{"--demo", "--record", Path("rec.jsonl")}, "nothing of a person's to --record"},
  };
  Write("play.jsonl", "{\"frame\": 1, \"key\": \"F1\"}\n");
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.code, kExitBadUsage) << c.args.front() << "\n" << r.output;
    EXPECT_FALSE(fs::exists(Path("a.png@-1")));
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--headless", "--frames", "--script", "--screenshot", "--record", "--replay",
                           "--prefs", "--assets", "--seed", "--log-level", "--scene"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// Values the game can run with but that are not what it is made for are
// played, with one line that says what happens.
TEST_F(GameMainRun, UsableButOddValuesRunWithOneLineThatSaysSo) {
  struct Case {
    std::vector<std::string> args;
    const char* said;  // "" for nothing said
  };
  const Case cases[] = {
      {{"--window", "800x600"}, "--window 800x600: wider than 3:4"},
      {{"--window", "1000x400"}, "--window 1000x400: wider than 3:4"},
      {{"--window", "200x1000"}, "--window 200x1000: taller than 9:20"},
      {{"--window", "300x400"}, ""},
      {{"--window", "360x800"}, ""},
      {{"--level", "0"}, "--level 0 is outside 1.."},
      {{"--level", "-4"}, "--level -4 is outside 1.."},
      {{"--level", "100000"}, "--level 100000 is outside 1.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const RunResult r = Headless(c.args);
    EXPECT_EQ(r.code, 0) << r.output;
    if (*c.said) {
      EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    } else {
      EXPECT_EQ(r.output, "");
    }
  }
}

// A window asked for with no display to show it on is refused with one line
// that names the way to run without one, not played unseen; even with the
// log at info nothing comes before it (nor libwayland's complaint about a
// missing XDG_RUNTIME_DIR).
TEST_F(GameMainRun, AWindowWithoutADisplayNamesHeadlessAndExitsOne) {
  const RunResult r = Run({"--prefs", Path("prefs"), "--frames", "2", "--log-level", "info"},
                          {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_EQ(r.output,
            "touchriddles: no display to open a window on; run with --headless to play without one\n");
}

// An empty XDG_DATA_HOME is treated as unset: the data folder goes under
// HOME, not to the root of the file system.
TEST_F(GameMainRun, AnEmptyDataHomeIsTreatedAsUnset) {
  const std::string home = Path("home");
  fs::create_directories(home);
  const RunResult r =
      Run({"--headless", "--frames", "2", "--log-level", "error"}, {"XDG_DATA_HOME=", "HOME=" + home});
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::is_directory(home + "/.local/share/TouchRiddles/TouchRiddles")) << r.output;
}

TEST_F(GameMainRun, AUsageErrorIsExitTwoWhileAnotherGameHoldsTheDataFolder) {
  // Without --prefs the game takes the user's data folder (the test
  // program's own home); here another game holds it.
  engine::DataFolderLock held;
  std::string error;
  ASSERT_TRUE(held.Acquire(engine::UserDataFolder(), error)) << error;
  const std::vector<std::string> usageErrors[] = {
      {"--record", Path("missing/rec.jsonl")}, {"--record", dir.string()}, {"--frames", "0"}};
  for (const std::vector<std::string>& args : usageErrors) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, kExitBadUsage) << args.front() << "\n" << r.output;
  }
  // A sound command line meets the lock and says so.
  const RunResult locked = Run({"--headless", "--frames", "1"});
  EXPECT_NE(locked.code, 0);
  EXPECT_NE(locked.code, kExitBadUsage) << locked.output;
}

TEST_F(GameMainRun, AMalformedScriptLineStopsTheRunWithItsLineNumber) {
  Write("play.jsonl",
        "{\"frame\": 1, \"key\": \"F1\"}\n{\"frame\": 2, \"phase\": \"tap\", \"x\": 1, \"y\": 1}\n");
  const RunResult r = Headless({"--script", Path("play.jsonl")});
  EXPECT_EQ(r.code, kExitBadUsage);
  EXPECT_NE(r.output.find("play.jsonl:2: unknown phase"), std::string::npos) << r.output;
}

TEST_F(GameMainRun, AMissingSceneOrAPressThatFindsNothingFailsTheRun) {
  const RunResult noScene = Headless({"--scene", "NoSuchScene"});
  EXPECT_EQ(noScene.code, kExitFailed);
  EXPECT_NE(noScene.output.find("\"NoSuchScene\" could not be loaded"), std::string::npos) << noScene.output;

  const RunResult noAssets = Headless({"--assets", Path("no_assets")});
  EXPECT_EQ(noAssets.code, kExitFailed);
  // One newline means one line of output: the missing folder is reported once, with no trail of
  // follow-up errors.
  EXPECT_EQ(std::count(noAssets.output.begin(), noAssets.output.end(), '\n'), 1) << noAssets.output;
  EXPECT_NE(noAssets.output.find("--assets: no folder at " + Path("no_assets")), std::string::npos)
      << noAssets.output;

  // The press falls on frame 2 of 4, so the run does reach it and fails for want of the button.
  Write("press.jsonl", "{\"frame\": 2, \"press\": \"Canvas/NoSuchButton\"}\n");
  const RunResult noButton = Headless({"--script", Path("press.jsonl")});
  EXPECT_EQ(noButton.code, kExitFailed);
  EXPECT_NE(noButton.output.find("found no button"), std::string::npos) << noButton.output;

  // A wait differs from a press: it holds on for the button, and the run fails because its four
  // frames end first.
  Write("wait.jsonl", "{\"frame\": 1, \"wait\": \"Canvas/NoSuchButton\"}\n");
  const RunResult held = Headless({"--script", Path("wait.jsonl")});
  EXPECT_EQ(held.code, kExitFailed);
  EXPECT_NE(held.output.find("still waiting for \"Canvas/NoSuchButton\""), std::string::npos) << held.output;
}

TEST_F(GameMainRun, ScreenshotsAreTakenAtTheirFramesAndAtTheEnd) {
  // The suffix @2 picks the frame; a name without one is taken at the end of the run.
  const RunResult r = Headless({"--screenshot", Path("early.png@2"), "--screenshot", Path("last.png")});
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* name : {"early.png", "last.png"}) {
    const std::string png = Read(Path(name));
    // Stops here on a missing or cut-off file, since the signature alone takes 8 bytes. Its
    // letters "PNG" are bytes 1 to 3, after one non-text byte.
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
  }
  EXPECT_TRUE(fs::exists(Path("prefs/prefs.json")) || fs::exists(Path("prefs")));
}

// The first run leaves a prefs file; a later run that changes nothing quits
// without writing it again.
TEST_F(GameMainRun, ARunThatChangesNothingLeavesThePrefsFileAlone) {
  ASSERT_EQ(Headless({}).code, 0);
  // The inode number identifies the file itself, so it reveals a rewrite even when the new content
  // is identical. It gives 0 when the file is missing, which the assertion below rules out.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(Path("prefs/prefs.json").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto first = inode();
  ASSERT_NE(first, 0u);
  const std::string stored = Read(Path("prefs/prefs.json"));
  const RunResult again = Headless({});
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(inode(), first);  // every save renames a new file over the old one
  EXPECT_EQ(Read(Path("prefs/prefs.json")), stored);
}

TEST_F(GameMainRun, ARecordedSessionReplaysAndRecordsTheSame) {
  // The half unit in 380.5 checks that fractions survive, and the two events on frame 4 check that
  // order within a frame does.
  Write("play.jsonl",
        "{\"frame\": 2, \"phase\": \"down\", \"x\": 360, \"y\": 300}\n"
        "{\"frame\": 3, \"phase\": \"move\", \"x\": 380.5, \"y\": 320}\n"
        "{\"frame\": 4, \"phase\": \"up\", \"x\": 380.5, \"y\": 320}\n"
        "{\"frame\": 4, \"key\": \"F1\"}\n");
  // Six frames leave room after the last event on frame 4.
  ASSERT_EQ(Headless({"--script", Path("play.jsonl"), "--record", Path("first.jsonl")}, 6).code, 0);
  ASSERT_EQ(Headless({"--replay", Path("first.jsonl"), "--record", Path("second.jsonl")}, 6).code, 0);
  const std::string first = Read(Path("first.jsonl"));
  // One line for each of the four scripted events. Without this count, two empty recordings would
  // also compare equal.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 4) << first;
  EXPECT_EQ(first, Read(Path("second.jsonl")));
}

TEST_F(GameMainRun, ARecordingThatCannotBeWrittenFailsTheRunAndSaysSo) {
  Write("play.jsonl", "{\"frame\": 2, \"phase\": \"down\", \"x\": 360, \"y\": 300}\n");
  // On Linux /dev/full opens normally but fails each write with "no space left", so the error
  // arises while writing and not on opening.
  const RunResult r = Headless({"--script", Path("play.jsonl"), "--record", "/dev/full"});
  EXPECT_EQ(r.code, kExitFailed) << r.output;
  EXPECT_NE(r.output.find("--record /dev/full: the recording could not be written (No space left on device)"),
            std::string::npos)
      << r.output;
}

TEST_F(GameMainRun, ASecondGameOnTheSameDataFolderSaysWhichAndStops) {
  fs::create_directories(Path("prefs"));
  // The test process holds the lock itself, standing in for the first game.
  engine::DataFolderLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(Path("prefs"), error)) << error;
  const RunResult r = Headless({});
  EXPECT_EQ(r.code, kExitFailed) << r.output;
  EXPECT_NE(r.output.find("the data folder " + Path("prefs") + " is in use"), std::string::npos) << r.output;
  // The refused game must stop before it writes to the folder.
  EXPECT_FALSE(fs::exists(Path("prefs/prefs.json")));
  first.Release();
  // The same run succeeds once the lock is released, which shows that the lock alone caused the
  // refusal.
  EXPECT_EQ(Headless({}).code, 0);
}

TEST_F(GameMainRun, TheLevelCheckerKeepsItsProgressInAPrivateFolderItRemoves) {
  fs::create_directories(Path("tmp"));
  // TMPDIR points to an empty folder of this test, so anything the checker leaves behind shows up
  // in the last check.
  const RunResult r = Run({"--check-levels", "1", "--log-level", "none"}, {"TMPDIR=" + Path("tmp")});
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("levels checked: 1/1"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::is_empty(Path("tmp"))) << "the checker left its folder behind";
}

// The demo plays the real levels with the checker's gestures (a wrong one,
// then the answer), presses Next and lets the ads close, until it has won
// the levels asked for; then the run ends by itself. Its pictures of each
// level are written on the way.
TEST_F(GameMainRun, TheDemoWinsTheLevelsAskedForOneAfterAnotherAndEnds) {
  fs::create_directories(Path("shots"));
  const RunResult r = Run({"--headless", "--demo", "3", "--demo-shots", Path("shots"), "--window", "200x444",
                           "--prefs", Path("prefs")});
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string analytics = Read(Path("prefs/analytics.jsonl"));
  for (const char* win : {"\"win_level_1\"", "\"win_level_2\"", "\"win_level_3\""})
    EXPECT_NE(analytics.find(win), std::string::npos) << win << "\n" << analytics;
  size_t wins = 0;
  for (size_t at = analytics.find("win_level_"); at != std::string::npos;
       at = analytics.find("win_level_", at + 1))
    ++wins;
  EXPECT_EQ(wins, 3u) << analytics;
  EXPECT_NE(r.output.find("demo: 3 levels won"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("did not win"), std::string::npos) << r.output;
  for (const char* level : {"level01", "level02", "level03"})
    for (const char* shot : {"-start.png", "-failed.png", "-reaction.png", "-solved.png"})
      EXPECT_TRUE(fs::exists(Path("shots/" + std::string(level) + shot))) << level << shot;
}

// Sixty riddles in a row through the real main scene, as a player who knows
// the answers: each level's solution gesture, the Next button, the ads
// closing by themselves. Every win is logged once, in order, and the stored
// progress stands at the level after the sixtieth.
TEST_F(GameMainRun, SixtyLevelsPlayInOrderThroughTheMainScene) {
  const RunResult r = Run({"--headless", "--demo", "60", "--window", "200x444", "--prefs", Path("prefs"),
                           "--log-level", "error"});
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string analytics = Read(Path("prefs/analytics.jsonl"));
  std::vector<int> won;
  for (size_t at = analytics.find("\"win_level_"); at != std::string::npos;
       at = analytics.find("\"win_level_", at + 1))
    won.push_back(std::atoi(analytics.c_str() + at + std::strlen("\"win_level_")));
  std::vector<int> expected(60);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(won, expected) << analytics;
  const std::string prefs = Read(Path("prefs/prefs.json"));
  EXPECT_NE(prefs.find("\"CurLevel\": 61"), std::string::npos) << prefs;
}

// A person's click takes the game over: the demo stops and wins nothing more.
TEST_F(GameMainRun, AClickHandsTheDemoBackToThePlayer) {
  Write("click.jsonl",
        "{\"frame\": 150, \"finger\": 0, \"phase\": \"down\", \"x\": 360, \"y\": 60}\n"
        "{\"frame\": 152, \"finger\": 0, \"phase\": \"up\", \"x\": 360, \"y\": 60}\n");
  const RunResult r = Run({"--headless", "--demo", "3", "--frames", "900", "--window", "200x444", "--script",
                           Path("click.jsonl"), "--prefs", Path("prefs")});
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("demo: handed back to the player"), std::string::npos) << r.output;
  EXPECT_EQ(Read(Path("prefs/analytics.jsonl")).find("win_level_"), std::string::npos);
}

}  // namespace
