// The mediation configuration file: its one-line form, the authoring
// operations, the command line, files that are empty, missing or broken,
// and writes that meet planted names, a second writer or a full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/ads/mediation/TMediation_Config.h"
#include "game/services/ads/mediation/TMediation_ConfigCommand.h"

namespace {

namespace fs = std::filesystem;
using TMediation::TMediation_Config;

// The default configuration byte for byte, with no newline at its end. A write through the
// configuration adds one, so a test that calls Write(kDefaults) and later finds Read() equal to
// kDefaults knows that no setting was written in between.
constexpr const char* kDefaults =
    R"({"tmediationVersion":"v2.6","enableLogData4Game":false,"ironsource":{"ironsource_key_android":"",)"
    R"("ironsource_key_ios":""},"max":{"MaxSdkKey":"","InterstitialAdUnitId":"","RewardedAdUnitId":"",)"
    R"("RewardedInterstitialAdUnitId":"","BannerAdUnitId":"","MRecAdUnitId":""}})";

// The configuration is static state, shared by the tests of one process. The fixture therefore
// points projectRoot at its own folder and calls Forget before and after a test, so that a record
// held from one test cannot answer for the file of the next.
class MediationConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at once apart, and the test name keeps the tests of
    // one run apart.
    root = fs::temp_directory_path() / ("tr_mediation_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The folder has to exist because an ofstream makes no folders. The file itself is not made
    // here: MissingOrBrokenFilesAreLeftAlone starts from its absence.
    fs::create_directories(root / "Assets/1TarnMediationSDK/Resources");
    TMediation_Config::projectRoot = root.string();
    TMediation_Config::Forget();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    TMediation_Config::projectRoot.clear();
    TMediation_Config::Forget();
    // With an error code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string File() const { return (root / TMediation_Config::configPath).string(); }
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // caller goes on. Older content is truncated, not appended to.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // Everything beside the configuration file in its folder.
  std::vector<std::string> Others() const {
    // A directory iterator gives its entries in no fixed order. The names are not sorted, which is
    // enough while a test expects at most one of them.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(File()).parent_path()))
      if (e.path() != fs::path(File())) names.push_back(e.path().filename().string());
    return names;
  }
  std::string Read() const { return ReadFile(File()); }
  // A file that cannot be opened reads as "", the same as an empty one, so a test that cares about
  // the difference also asks fs::exists.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The command line, as "touchriddles mediation-config ..." runs it.
  int Command(std::vector<std::string> args, std::string& out, std::string& err,
              const std::string& input = {}) {
    args.insert(args.begin(), {"mediation-config", "--project", root.string()});
    // The pointers lead into the strings of args, so they are gathered after the insert above,
    // which may move those strings. No null pointer ends the array; the count passed to Run bounds
    // it.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::istringstream in(input);
    std::ostringstream o, e;
    const int code =
        TMediation::TMediation_ConfigCommand::Run(static_cast<int>(argv.size()), argv.data(), in, o, e);
    // Both texts are replaced, not added to, so a test can pass the same two strings to one
    // command after another.
    out = o.str();
    err = e.str();
    return code;
  }

  fs::path root;
};

// An empty file reads as the default configuration and stays empty: only
// a change of a setting writes.
TEST_F(MediationConfig, AnEmptyFileIsTheDefaultAndOnlyAChangeWritesIt) {
  Write("");
  const auto c = TMediation_Config::ReadConfig();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tmediationVersion, "v2.6");
  EXPECT_FALSE(c->enableLogData4Game);
  EXPECT_EQ(c->max->MaxSdkKey, "");
  EXPECT_EQ(c->ironsource->ironsource_key_ios, "");
  EXPECT_EQ(Read(), "");
  std::string out, err;
  ASSERT_EQ(Command({"show"}, out, err), 0) << err;
  EXPECT_NE(out.find("v2.6"), std::string::npos) << out;
  EXPECT_EQ(Read(), "");
  // The value is false already, yet setting it counts as a change: the whole default text is
  // written out, with its newline.
  ASSERT_EQ(Command({"set-log-data", "false"}, out, err), 0) << err;
  EXPECT_EQ(Read(), std::string(kDefaults) + "\n");
  EXPECT_TRUE(Others().empty());
}

// A key that cannot be stored as it was given is refused whole, with a
// message that names the fault and not the key; the file is unchanged.
TEST_F(MediationConfig, AKeyThatIsNotPlainTextIsRefused) {
  Write(kDefaults);
  struct Case {
    const char* what;
    std::string input;
    const char* fault;
  };
  // The NUL case passes its length because a plain literal would end at the NUL: 11 bytes of
  // "secret-key-", the NUL and the 5 of "-1234" make 17, which leaves the newline out. 0xFF can
  // stand nowhere in UTF-8, and C0 AF is a two-byte spelling of "/", which needs one.
  const Case cases[] = {
      {"a bad byte", "secret-key-\xFF\xFE-1234\n", "is not valid UTF-8"},
      {"an overlong form", "secret-key-\xC0\xAF-1234\n", "is not valid UTF-8"},
      {"a NUL", std::string("secret-key-\0-1234\n", 17), "holds a NUL byte"},
      {"1 MB", std::string(1024 * 1024, 'k') + "\n", "is longer than 256 bytes"},
      {"257 bytes", std::string(257, 'k') + "\n", "is longer than 256 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out, err;
    EXPECT_EQ(Command({"set-max", "--sdk-key-stdin"}, out, err, c.input), 2);
    EXPECT_NE(err.find(std::string("the SDK key ") + c.fault), std::string::npos) << err;
    // The text before the bad byte is looked for too, so a message that quotes just the readable
    // start of the key also fails.
    EXPECT_EQ(err.find("secret-key"), std::string::npos) << err;
    EXPECT_EQ(err.find("kkkk"), std::string::npos);
    EXPECT_EQ(Read(), kDefaults);
  }
  std::string out, err;
  EXPECT_EQ(Command({"set-max", "--sdk-key", std::string(300, 'k')}, out, err), 2);
  // The limit counts the bytes of the key without its line end: 256 and a newline pass, while 257
  // were refused above.
  EXPECT_EQ(Command({"set-max", "--sdk-key-stdin"}, out, err, std::string(256, 'k') + "\n"), 0) << err;
  // The accented letter takes two bytes and is valid UTF-8, so a key need not be ASCII.
  EXPECT_EQ(Command({"set-max", "--sdk-key-stdin"}, out, err, "cl\xC3\xA9-key-1234\n"), 0) << err;
}

// GetMaxConfig returns a record by value, so changing one copy reaches neither the other copy nor
// the current configuration. SetMaxConfig keeps the very record it was handed, and later changes
// through the caller's pointer belong to the configuration.
TEST_F(MediationConfig, SectionGettersCopyAndSectionSettersLink) {
  Write(kDefaults);
  TMediation_Config::maxConfig a = TMediation_Config::GetMaxConfig();
  TMediation_Config::maxConfig b = TMediation_Config::GetMaxConfig();
  a.MaxSdkKey = "changed";
  EXPECT_EQ(b.MaxSdkKey, "");
  EXPECT_EQ(TMediation_Config::Current()->max->MaxSdkKey, "");

  auto mine = std::make_shared<TMediation_Config::maxConfig>();
  mine->BannerAdUnitId = "banner-A";
  ASSERT_TRUE(TMediation_Config::SetMaxConfig(mine));
  EXPECT_NE(Read().find("\"BannerAdUnitId\":\"banner-A\""), std::string::npos);
  mine->BannerAdUnitId = "banner-B";  // the record is the configuration's own now
  // Setting the version writes the sections as well, which is how the change made through mine
  // gets to the file.
  ASSERT_TRUE(TMediation_Config::SetSdkVersion("v2.7"));
  EXPECT_NE(Read().find("\"BannerAdUnitId\":\"banner-B\""), std::string::npos);
  EXPECT_NE(Read().find("\"tmediationVersion\":\"v2.7\""), std::string::npos);
}

TEST_F(MediationConfig, ConfigMaxKeepsTheIronsourceSection) {
  // The log switch and both ironsource keys differ from the defaults, so a rewrite that fell back
  // to default values would show. The max section is empty, and its missing fields do not stop the
  // file from being read.
  Write(
      R"({"tmediationVersion":"v2.6","enableLogData4Game":true,"ironsource":{"ironsource_key_android":"and-1",)"
      R"("ironsource_key_ios":"ios-1"},"max":{}})");
  ASSERT_TRUE(TMediation_Config::ConfigMAX("key-0123456789abcd", "i", "r", "ri", "b", "m"));
  EXPECT_EQ(
      Read(),
      R"({"tmediationVersion":"v2.6","enableLogData4Game":true,"ironsource":{"ironsource_key_android":"and-1",)"
      R"("ironsource_key_ios":"ios-1"},"max":{"MaxSdkKey":"key-0123456789abcd","InterstitialAdUnitId":"i",)"
      R"("RewardedAdUnitId":"r","RewardedInterstitialAdUnitId":"ri","BannerAdUnitId":"b","MRecAdUnitId":"m"}})"
      "\n");
}

// A missing file is one error and is not made; a broken one is one error
// and stays as it was, so nothing typed into it is lost.
// The interstitial pacing keys are optional: absent they stay unset and are
// not written; set they survive a rewrite; a bad value is named and unset.
TEST_F(MediationConfig, PacingKeysAreOptionalAndKeptThroughARewrite) {
  // This is the default text without its closing brace. A case adds its keys and the brace again,
  // so an empty extra gives kDefaults back.
  const std::string base(kDefaults, std::string(kDefaults).size() - 1);
  struct Case {
    std::string extra;
    std::optional<int> firstLevel;
    std::optional<double> minSeconds;
    int errors;
  };
  // The last case holds a number written as a string and a negative time. Both stay unset and log
  // one line apiece, hence 2, but Parse still succeeds.
  const Case cases[] = {
      {"", std::nullopt, std::nullopt, 0},
      {R"(,"interstitialFirstLevel":4,"interstitialMinSeconds":45)", 4, 45.0, 0},
      {R"(,"interstitialMinSeconds":12.5)", std::nullopt, 12.5, 0},
      {R"(,"interstitialFirstLevel":"4","interstitialMinSeconds":-3)", std::nullopt, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    engine::Log::StartCapture();
    TMediation_Config::config parsed;
    ASSERT_TRUE(TMediation_Config::Parse(base + c.extra + "}", "test", parsed)) << c.extra;
    EXPECT_EQ(parsed.interstitialFirstLevel, c.firstLevel) << c.extra;
    EXPECT_EQ(parsed.interstitialMinSeconds, c.minSeconds) << c.extra;
    // Captured counts log lines of any level, so a case with 0 must log nothing at all, not merely
    // no error.
    EXPECT_EQ(engine::Log::Captured().size(), static_cast<size_t>(c.errors)) << c.extra;
    TMediation_Config::config again;
    // Reading the written text again shows that an unset value stays unset, instead of coming back
    // as a number such as 0.
    ASSERT_TRUE(TMediation_Config::Parse(TMediation_Config::ToText(parsed), "again", again));
    EXPECT_EQ(again.interstitialFirstLevel, c.firstLevel) << c.extra;
    EXPECT_EQ(again.interstitialMinSeconds, c.minSeconds) << c.extra;
  }
  TMediation_Config::config none;
  ASSERT_TRUE(TMediation_Config::Parse(kDefaults, "defaults", none));
  EXPECT_EQ(TMediation_Config::ToText(none), kDefaults);  // files without the keys stay as they were

  // The same keys now go through the file while ConfigMAX changes another section. The 45 is held
  // as a double and must still be written as 45, not 45.0.
  Write(base + R"(,"interstitialFirstLevel":4,"interstitialMinSeconds":45})" + "\n");
  ASSERT_TRUE(TMediation_Config::ConfigMAX("k", "i", "r", "ri", "b", "m"));
  EXPECT_NE(Read().find(R"(,"interstitialFirstLevel":4,"interstitialMinSeconds":45})"), std::string::npos)
      << Read();
}

TEST_F(MediationConfig, MissingOrBrokenFilesAreLeftAlone) {
  EXPECT_EQ(TMediation_Config::ReadConfig(), nullptr);
  EXPECT_EQ(engine::Log::CapturedErrors(), 1);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(TMediation_Config::SetLogData4Game(true));
  EXPECT_FALSE(fs::exists(File()));

  // Two of these are valid JSON, a list and a string, but not an object, so being parseable is not
  // enough. The others are an object cut short and no JSON at all.
  for (const char* broken : {"{\"max\": {", "[]", "not json", "\"v2.6\""}) {
    engine::Log::StartCapture();
    Write(broken);
    EXPECT_FALSE(TMediation_Config::SetSdkVersion("v3")) << broken;
    EXPECT_EQ(engine::Log::CapturedErrors(), 1) << broken;
    EXPECT_EQ(Read(), broken);
  }
  // With no configuration held, WriteConfig has nothing to write and must say so.
  TMediation_Config::Forget();
  engine::Log::StartCapture();
  EXPECT_FALSE(TMediation_Config::WriteConfig());
  EXPECT_EQ(engine::Log::CapturedErrors("Config null"), 1);
}

// Whatever sits beside the file at a temporary name (a folder or a link
// where a fixed ".tmp" would go) neither blocks the write nor leads it out
// of the folder, and the half file a killed writer left is cleared.
TEST_F(MediationConfig, NamesPlantedBesideTheFileNeitherBlockNorRedirectTheWrite) {
  // The victim lies outside the configuration's folder. A write that followed the planted link
  // would replace its text.
  const fs::path victim = root / "victim.txt";
  const pid_t gone = ::fork();  // a process id that no longer runs
  // The child leaves by _exit so that it runs none of the test program's exit code. The waitpid
  // after it matters: until it is reaped, an ended child still holds its process id.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The process id is part of the name. For an id of 4321 it reads
  // "tarn_mediation_config.txt.tmp-4321-1-0000beef".
  const std::string deadLeftover = "tarn_mediation_config.txt.tmp-" + std::to_string(gone) + "-1-0000beef";
  const struct {
    const char* what;
    std::function<void()> plant;
    std::vector<std::string> staying;  // names beside the file afterwards
  } cases[] = {
      {"a folder at .tmp",
       [&] { fs::create_directories(File() + ".tmp"); },
       {"tarn_mediation_config.txt.tmp"}},
      {"a link at .tmp",
       [&] { fs::create_symlink(victim, File() + ".tmp"); },
       {"tarn_mediation_config.txt.tmp"}},
      {"a dead writer's leftover",
       [&] { std::ofstream(fs::path(File()).parent_path() / deadLeftover) << "{\"half"; },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMediation_Config::Forget();
    engine::Log::StartCapture();
    std::ofstream(victim) << "precious";
    Write(kDefaults);
    c.plant();
    EXPECT_TRUE(TMediation_Config::SetSdkVersion("v2.9"));
    EXPECT_EQ(engine::Log::CapturedErrors(), 0);
    // symlink_status looks at the name itself and does not follow it, so a link left in place of
    // the file would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    EXPECT_NE(Read().find("\"tmediationVersion\":\"v2.9\""), std::string::npos) << Read();
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(Others(), c.staying);
    // The next case needs a clean folder. Others returns a finished list, so removing entries does
    // not disturb a running iteration, and remove_all on a link takes the link, not its target.
    for (const std::string& name : Others()) fs::remove_all(fs::path(File()).parent_path() / name);
  }
}

// Two authoring commands writing at once: every write lands whole and
// none is lost to the other's temporary file.
TEST_F(MediationConfig, TwoWritersAtOnceLoseNoWrite) {
  Write(kDefaults);
  constexpr int kWriters = 2, kWrites = 200;
  pid_t children[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    // A failed expectation in a forked child would not reach the parent's test result, so the
    // child sums up its writes and logged errors in its exit code.
    if (children[w] == 0) {
      engine::Log::StartCapture();
      bool all = true;
      // The call stands to the left of &&, so a failed write does not keep the later ones from
      // being tried.
      for (int n = 1; n <= kWrites; ++n)
        all = TMediation_Config::SetSdkVersion("w" + std::to_string(w) + "-" + std::to_string(n)) && all;
      ::_exit(all && engine::Log::CapturedErrors() == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed or was lost";
  }
  TMediation_Config::Forget();
  const auto c = TMediation_Config::ReadConfig();
  ASSERT_NE(c, nullptr) << Read();
  // Either child may finish last, but the last write to land must be somebody's 200th. A "w0-150"
  // here would mean that an older write had replaced a newer one.
  EXPECT_TRUE(c->tmediationVersion == "w0-200" || c->tmediationVersion == "w1-200") << c->tmediationVersion;
  EXPECT_TRUE(Others().empty());
}

// A write the disk refuses (here the file size limit) is one error line and
// false; the old file stays whole and nothing is left beside it.
TEST_F(MediationConfig, AFailedWriteKeepsTheOldFileWhole) {
  Write(kDefaults);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit is set in a child because it holds for the whole process, and the lowered hard limit
  // could not simply be raised again for the tests that follow.
  if (child == 0) {
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns an
    // error that the configuration can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Sixteen bytes are far fewer than the configuration's text, so the new file cannot be written
    // in full.
    const rlimit small{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &small);
    engine::Log::StartCapture();
    const bool written = TMediation_Config::SetSdkVersion("v3.0");
    ::_exit(!written && engine::Log::CapturedErrors("cannot write") == 1 && engine::Log::CapturedErrors() == 1
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not one error line and false";
  EXPECT_EQ(Read(), kDefaults);
  EXPECT_TRUE(Others().empty());
}

// Five letters are too few to show four of them, so "short" gives stars alone, as the empty key
// does.
TEST_F(MediationConfig, KeysAreMaskedToTheirLastFourAtMost) {
  EXPECT_EQ(TMediation_Config::MaskKey("abcdefghijklmnop"), "****mnop");
  EXPECT_EQ(TMediation_Config::MaskKey("short"), "****");
  EXPECT_EQ(TMediation_Config::MaskKey(""), "****");
}

TEST_F(MediationConfig, CommandShowsAndSetsWithTheKeyMasked) {
  Write(kDefaults);
  const std::string key = "cli-secret-key-5550123abcd";
  std::string out, err;
  ASSERT_EQ(Command({"set-max", "--sdk-key", key, "--interstitial", "inter-9"}, out, err), 0) << err;
  EXPECT_EQ(out.find(key), std::string::npos) << out;
  EXPECT_NE(out.find("****abcd"), std::string::npos) << out;
  EXPECT_NE(out.find("inter-9"), std::string::npos);
  EXPECT_NE(Read().find("\"MaxSdkKey\":\"" + key + "\",\"InterstitialAdUnitId\":\"inter-9\""),
            std::string::npos);

  ASSERT_EQ(Command({"set-max", "--banner", "banner-2"}, out, err), 0);  // the rest keep their values
  EXPECT_NE(Read().find("\"MaxSdkKey\":\"" + key + "\""), std::string::npos);
  ASSERT_EQ(Command({"set-max", "--sdk-key-stdin"}, out, err, "stdin-key-000000wxyz\n"), 0);
  EXPECT_NE(Read().find("\"MaxSdkKey\":\"stdin-key-000000wxyz\""), std::string::npos);
  EXPECT_NE(out.find("****wxyz"), std::string::npos);
  ASSERT_EQ(Command({"set-log-data", "true"}, out, err), 0);
  EXPECT_NE(Read().find("\"enableLogData4Game\":true"), std::string::npos);
  ASSERT_EQ(Command({"set-version", "v2.8"}, out, err), 0);
  ASSERT_EQ(Command({"show"}, out, err), 0);
  EXPECT_NE(out.find("v2.8"), std::string::npos);
  EXPECT_NE(out.find("banner-2"), std::string::npos);
  // The log is held to the same rule as the command's output: the key read from the input may not
  // appear in it.
  for (const engine::LogLine& l : engine::Log::Captured())
    EXPECT_EQ(l.text.find("stdin-key"), std::string::npos);

  // Exit code 2 stands for a command line that is refused: a bad value, no command, or two sources
  // for one key. A configuration that cannot be read gives 1 below.
  EXPECT_EQ(Command({"set-log-data", "maybe"}, out, err), 2);
  EXPECT_EQ(Command({}, out, err), 2);
  EXPECT_EQ(Command({"set-max", "--sdk-key", "a", "--sdk-key-stdin"}, out, err), 2);
  fs::remove(File());
  EXPECT_EQ(Command({"show"}, out, err), 1);
  EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
