#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("tr_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Prefs::Open("");
    fs::remove_all(dir);
  }

  fs::path File() const { return dir / "prefs.json"; }
  void WriteFile(const std::string& text) const {
    fs::create_directories(dir);
    std::ofstream(File(), std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<fs::path> CorruptFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
        found.push_back(entry.path());
    return found;
  }

  fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveReopeningAndKeepTheirType) {
  Prefs::Open(dir.string());
  Prefs::SetInt("CurLevel", 12);
  Prefs::SetString("Name", "5");
  Prefs::SetInt("IsSFXOn", 0);
  Prefs::SetString("Gone", "x");
  Prefs::DeleteKey("Gone");

  Prefs::Open(dir.string());
  EXPECT_EQ(Prefs::GetInt("CurLevel"), 12);
  EXPECT_EQ(Prefs::GetString("Name"), "5");
  EXPECT_TRUE(Prefs::HasKey("IsSFXOn"));
  EXPECT_EQ(Prefs::GetInt("IsSFXOn", 1), 0);
  EXPECT_FALSE(Prefs::HasKey("Gone"));
  // An integer and a string are never read as each other.
  EXPECT_EQ(Prefs::GetInt("Name", -1), -1);
  EXPECT_EQ(Prefs::GetString("CurLevel", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);

  const json stored = json::parse(Read(File()));
  EXPECT_EQ(stored, json({{"CurLevel", 12}, {"Name", "5"}, {"IsSFXOn", 0}}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "temporary files left";

  Prefs::DeleteAll();
  Prefs::Open(dir.string());
  EXPECT_FALSE(Prefs::HasKey("CurLevel"));
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

TEST_F(PrefsTest, ValuesOfOtherKindsReadAsTheDefault) {
  WriteFile(R"({"fraction": 1.5, "flag": true, "huge": 99999999999, "list": [1], "ok": 3})");
  Prefs::Open(dir.string());
  for (const char* key : {"fraction", "flag", "huge", "list"}) {
    EXPECT_TRUE(Prefs::HasKey(key));
    EXPECT_EQ(Prefs::GetInt(key, -1), -1) << key;
    EXPECT_EQ(Prefs::GetString(key, "d"), "d") << key;
  }
  EXPECT_EQ(Prefs::GetInt("ok"), 3);
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndDefaultsUsed) {
  const char* broken[] = {"{\"CurLevel\": 4", "", "[1, 2]", "\"CurLevel\"", "{\"a\":1}}"};
  int round = 0;
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    WriteFile(text);
    Log::StartCapture();
    Prefs::Open(dir.string());
    EXPECT_EQ(Log::CapturedErrors(File().string()), 1);
    EXPECT_EQ(Log::CapturedErrors(), 1);
    EXPECT_EQ(Prefs::GetInt("CurLevel", 1), 1);
    EXPECT_FALSE(fs::exists(File()));
    // Every broken file is kept, even several within the same second.
    const std::vector<fs::path> aside = CorruptFiles();
    ASSERT_EQ(aside.size(), static_cast<size_t>(++round));
    bool kept = false;
    for (const fs::path& p : aside) kept = kept || Read(p) == text;
    EXPECT_TRUE(kept);
  }
  Prefs::SetInt("CurLevel", 2);
  Prefs::Open(dir.string());
  EXPECT_EQ(Prefs::GetInt("CurLevel"), 2);
}

TEST_F(PrefsTest, BeforeOpenValuesStayInMemory) {
  Prefs::Open("");
  EXPECT_EQ(Log::CapturedErrors(), 0);
  Prefs::SetInt("CurLevel", 3);
  EXPECT_EQ(Prefs::GetInt("CurLevel"), 3);
  EXPECT_EQ(Prefs::Folder(), "");
}

// A child process writes a stream of changes to many keys while the parent
// kills it with SIGKILL at a random moment, a hundred times over. After every
// kill the file must parse, each key must hold either the value it had before
// the round or one the child wrote, and no change the child had finished
// (reported through a pipe) may be lost.
TEST_F(PrefsTest, KillAtAnyMomentLeavesOldOrNewValueOfEveryKey) {
  constexpr int kKeys = 8;
  constexpr int kRounds = 100;
  constexpr int kPerRound = 1000000;
  const auto keyName = [](int k) { return (k % 2 == 0 ? "int" : "str") + std::to_string(k); };
  std::mt19937 rng(20240607);
  json previous = json::object();

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      Prefs::Open(dir.string());
      for (int n = 0; n < kPerRound; ++n) {
        const int k = n % kKeys;
        if (k % 2 == 0)
          Prefs::SetInt(keyName(k), round * kPerRound + n);
        else
          Prefs::SetString(keyName(k), std::to_string(round) + ":" + std::to_string(n));
        const char done = 1;
        if (::write(progress[1], &done, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(progress[1]);
    const int finished = std::uniform_int_distribution<int>(1, 3 * kKeys)(rng);
    int seen = 0;
    char buffer[64];
    while (seen < finished) {
      const ssize_t n = ::read(progress[0], buffer, std::min<size_t>(sizeof buffer, finished - seen));
      if (n <= 0) break;
      seen += static_cast<int>(n);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);
    ASSERT_EQ(seen, finished) << "the writer stopped early";
    ASSERT_TRUE(WIFSIGNALED(status));
    // What the next start finds: a save the kill cut off after its
    // temporary file was complete is taken up then.
    Prefs::Open(dir.string());
    Prefs::Open("");

    const json stored = json::parse(Read(File()), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << Read(File());
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = keyName(k);
      // The last write to this key that the child had reported finished.
      const int lastFinished = finished - 1 >= k ? k + (finished - 1 - k) / kKeys * kKeys : -1;
      const bool mustBeNew = lastFinished >= 0;
      if (!stored.contains(key)) {
        EXPECT_FALSE(mustBeNew || previous.contains(key)) << key << " lost";
        continue;
      }
      const json& value = stored[key];
      int written = -1;  // index of the child's write this round, or -1 for the old value
      if (k % 2 == 0) {
        ASSERT_TRUE(value.is_number_integer()) << key << " = " << value;
        const int v = value.get<int>();
        if (v / kPerRound == round) written = v % kPerRound;
      } else {
        ASSERT_TRUE(value.is_string()) << key << " = " << value;
        const std::string v = value.get<std::string>();
        const std::string prefix = std::to_string(round) + ":";
        if (v.rfind(prefix, 0) == 0) written = std::stoi(v.substr(prefix.size()));
      }
      if (written < 0) {
        EXPECT_EQ(value, previous.value(key, json())) << key << " holds a value nobody wrote";
        EXPECT_FALSE(mustBeNew) << key << " lost a finished write";
      } else {
        EXPECT_EQ(written % kKeys, k) << key;
        if (mustBeNew) {
          EXPECT_GE(written, lastFinished) << key;
        }
      }
    }
    previous = stored;
  }

  Log::StartCapture();
  Prefs::Open(dir.string());
  EXPECT_EQ(Log::CapturedErrors(), 0);
  EXPECT_EQ(Prefs::GetInt("int0", -1), previous["int0"].get<int>());
}

TEST_F(PrefsTest, ABatchStoresItsChangesInOneSave) {
  Prefs::Open(dir.string());
  Prefs::SetInt("CurLevel", 3);
  const int before = Prefs::SavesWritten();
  {
    Prefs::Batch outer;
    Prefs::SetInt("CurLevel", 4);
    {
      Prefs::Batch inner;
      Prefs::SetInt("CurPlayingLevel", 4);
    }
    // Nothing reaches the file until the outermost batch ends.
    EXPECT_EQ(json::parse(Read(File())), json({{"CurLevel", 3}}));
    outer.Commit();
    EXPECT_EQ(json::parse(Read(File())), json({{"CurLevel", 4}, {"CurPlayingLevel", 4}}));
  }
  EXPECT_EQ(Prefs::SavesWritten(), before + 1);
  { Prefs::Batch unchanged; }
  EXPECT_EQ(Prefs::SavesWritten(), before + 1);
}

// A save with nothing new since the last write (a quit after a session
// that changed nothing) leaves the file alone; a first start still gets one.
TEST_F(PrefsTest, ASaveWithNothingNewWritesNothing) {
  Prefs::Open(dir.string());
  Prefs::Save();
  EXPECT_EQ(Prefs::SavesWritten(), 1);  // no file yet: the first one is written
  Prefs::Save();
  Prefs::SetInt("CurLevel", 2);
  Prefs::SetInt("CurLevel", 2);
  Prefs::Save();
  EXPECT_EQ(Prefs::SavesWritten(), 2);
  EXPECT_EQ(json::parse(Read(File())), json({{"CurLevel", 2}}));

  const auto inode = [&] {
    struct stat st {};
    return ::stat(File().c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto before = inode();
  Prefs::Open(dir.string());
  Prefs::Save();
  EXPECT_EQ(Prefs::SavesWritten(), 0);
  EXPECT_EQ(inode(), before);  // a write would have renamed a new file over it
  Prefs::DeleteKey("CurLevel");
  Prefs::Save();
  EXPECT_EQ(Prefs::SavesWritten(), 1);
  Prefs::Open(dir.string());
  EXPECT_EQ(Prefs::HasKey("CurLevel"), false);
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

// A prefs file that is there but cannot be read may hold the player's
// progress: it is reported, the game plays on defaults, and no save of this
// run writes over it or moves it.
TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  };
  const fs::path outside = dir.string() + "_outside.json";
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(File()); }, "is a folder, not a regular file"},
      // Opened without blocking: no writer is waited for.
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
      {"a link",
       [&] {
         std::ofstream(outside) << R"({"CurLevel": 9})";
         fs::create_symlink(outside, File());
       },
       "a link"},
      {"no permission",
       [&] {
         WriteFile(R"({"CurLevel": 9})");
         fs::permissions(File(), fs::perms::none);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make();
    Log::StartCapture();
    Prefs::Open(dir.string());
    ASSERT_EQ(Log::CapturedErrors("cannot be read"), 1);
    EXPECT_NE(Log::Captured().back().text.find(c.reason), std::string::npos) << Log::Captured().back().text;
    EXPECT_EQ(Prefs::GetInt("CurLevel", 1), 1);
    Prefs::SetInt("CurLevel", 2);
    Prefs::SetInt("CurPlayingLevel", 2);
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 2);         // play goes on in memory
    EXPECT_EQ(Log::CapturedErrors("not saved"), 2);  // each failed save, once
    EXPECT_TRUE(CorruptFiles().empty());
    EXPECT_TRUE(fs::exists(fs::symlink_status(File())));
    fs::permissions(File(), fs::perms::owner_all, fs::perm_options::add);
  }
  EXPECT_EQ(Read(outside), R"({"CurLevel": 9})");
  fs::remove(outside);
}

// A save killed after its temporary file was complete but before the
// rename: the next start takes the newer values up instead of removing
// them; anything else a killed writer left is removed.
TEST_F(PrefsTest, ACompleteSaveAKilledRunLeftIsTakenUpWhenNewer) {
  const pid_t gone = ::fork();  // a process id that no longer runs
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path leftover = dir / ("prefs.json.tmp-" + std::to_string(gone) + "-1-0000beef");
  const auto age = [](const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
  };
  struct Case {
    const char* what;
    const char* left;
    int leftAge;  // seconds from now, relative to prefs.json at 0
    bool withFile;
    int curLevel;
  };
  const Case cases[] = {
      {"newer and whole", "{\n  \"CurLevel\": 4,\n  \"CurPlayingLevel\": 4\n}\n", 5, true, 4},
      {"newer, no file yet", "{\"CurLevel\": 2}\n", 5, false, 2},
      {"cut short", "{\n  \"CurLevel\": 4,\n  \"CurPlay", 5, true, 3},
      {"older than the file", "{\"CurLevel\": 4}\n", -5, true, 3},
      {"not an object", "[4]\n", 5, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    if (c.withFile) WriteFile("{\"CurLevel\": 3, \"CurPlayingLevel\": 3}");
    fs::create_directories(dir);
    std::ofstream(leftover, std::ios::binary) << c.left;
    if (c.withFile) age(File(), 0);
    age(leftover, c.leftAge);
    Log::StartCapture();
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("CurLevel", 1), c.curLevel);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(Log::CapturedErrors(), 0);
    int said = 0;
    for (const LogLine& line : Log::Captured())
      said += line.text.find("a killed run left") != std::string::npos;
    EXPECT_EQ(said, c.curLevel == 3 ? 0 : 1);
  }
}

TEST_F(PrefsTest, AValueBeyondTheLimitsIsLeftOutAndSavesGoOn) {
  const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
  WriteFile(R"({"CurLevel": 5, "Deep": )" + deep + R"(, "Unknown": {"kept": [1, 2]}})");
  Prefs::Open(dir.string());
  EXPECT_EQ(Log::CapturedErrors("/Deep: nested deeper than"), 1);
  EXPECT_EQ(Log::CapturedErrors(), 1);
  EXPECT_EQ(Prefs::GetInt("CurLevel"), 5);
  EXPECT_FALSE(Prefs::HasKey("Deep"));
  Prefs::SetInt("CurLevel", 6);
  EXPECT_EQ(json::parse(Read(File())), json::parse(R"({"CurLevel": 6, "Unknown": {"kept": [1, 2]}})"));
  EXPECT_TRUE(CorruptFiles().empty());
}

// Whatever sits in the data folder under the names the game writes (a
// folder where the temporary file used to go, links to files elsewhere),
// saves still land in prefs.json and nothing is written through a link.
TEST_F(PrefsTest, NamesPlantedInTheFolderNeitherBlockSavesNorLeadOutOfIt) {
  fs::create_directories(dir / "prefs.json.tmp");
  const fs::path victim = dir.string() + "_victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, dir / "analytics.jsonl");
  fs::create_symlink(victim, dir / "touchriddles.log");
  Log::OpenFile(dir.string());
  Prefs::Open(dir.string());
  Analytics::SetFolder(dir.string());
  Prefs::SetInt("CurLevel", 7);
  Analytics::LogEvent("win_level_6");
  Analytics::SetFolder("");
  Log::CloseFile();
  EXPECT_EQ(json::parse(Read(File())), json({{"CurLevel", 7}}));
  EXPECT_EQ(Log::CapturedErrors("cannot save"), 0);
  EXPECT_EQ(Log::CapturedErrors("analytics.jsonl"), 1);  // the event is not stored, and says so
  EXPECT_EQ(Read(victim), "precious");
  fs::remove(victim);
}

// Two games saving into one folder at once (the folder lock keeps a second
// game out, but a save must not depend on it): every save either lands
// whole or is reported, and the file always parses.
TEST_F(PrefsTest, TwoWritersOnOneFolderNeverShareATemporaryFile) {
  fs::create_directories(dir);
  constexpr int kWriters = 2, kSaves = 200;
  pid_t children[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      Log::StartCapture();
      Prefs::Open(dir.string());
      for (int n = 0; n < kSaves; ++n) Prefs::SetInt("writer" + std::to_string(w), n + 1);
      ::_exit(Log::CapturedErrors() == 0 && Prefs::SavesWritten() == kSaves ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or was lost";
  }
  const json stored = json::parse(Read(File()), nullptr, false);
  ASSERT_TRUE(stored.is_object()) << Read(File());
  // The last rename wins; a writer that opened after the other's first save
  // carries its key too.
  bool lastSaveThere = false;
  for (const auto& [key, value] : stored.items()) {
    ASSERT_TRUE(value.is_number_integer()) << key;
    EXPECT_GE(value.get<int>(), 1);
    lastSaveThere = lastSaveThere || value == kSaves;
  }
  EXPECT_TRUE(lastSaveThere) << stored;
}

}  // namespace
}  // namespace engine
