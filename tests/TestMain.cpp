// The test program's main. Before any test runs it points HOME and
// XDG_DATA_HOME at a folder of its own, so neither a test nor a game it
// starts reads or writes the player's data folder, or waits on the lock of a
// game that is running; the folder is removed when the tests end.
//
//   tr_tests --write-ctest FILE BINARY
// writes the CTest file that lists every test as its own ctest test, with
// its label and time limit: tests under tests/play/ and tests/app/ boot the
// game ("play", 300 s), the rest are "unit" (60 s), and a test that goes
// through every level or kills a writer at every moment is also "slow"
// (900 s). New tests get their label from their folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Label {
  const char* labels;
  int timeoutSeconds;
};

Label LabelOf(const testing::TestInfo& test) {
  const std::string file = test.file() ? test.file() : "";
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  const bool play =
      file.find("tests/play/") != std::string::npos || file.find("tests/app/") != std::string::npos;
  static const std::regex slow("EveryLevel|EveryShippedLevel|AtAnyMoment");
  if (std::regex_search(name, slow)) return {play ? "play;slow" : "unit;slow", 900};
  return play ? Label{"play", 300} : Label{"unit", 60};
}

// A CMake bracket argument: the text as it is, whatever it holds.
std::string Bracket(const std::string& text) {
  std::string eq = "=";
  while (text.find("]" + eq + "]") != std::string::npos) eq += "=";
  return "[" + eq + "[" + text + "]" + eq + "]";
}

int WriteCtestFile(const std::string& file, const std::string& binary) {
  const std::string partial = file + ".part";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << "# Made by tr_tests --write-ctest at build time.\n";
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
      const testing::TestSuite& suite = *unit.GetTestSuite(s);
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const testing::TestInfo& test = *suite.GetTestInfo(t);
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        if (name.find("DISABLED_") != std::string::npos) continue;
        const Label label = LabelOf(test);
        out << "add_test(" << Bracket(name) << " " << Bracket(binary) << " "
            << Bracket("--gtest_filter=" + name) << ")\n"
            << "set_tests_properties(" << Bracket(name) << " PROPERTIES LABELS \"" << label.labels
            << "\" TIMEOUT " << label.timeoutSeconds << " ENVIRONMENT \"SDL_AUDIODRIVER=dummy\")\n";
      }
    }
    if (!out) {
      std::cerr << "tr_tests: " << partial << " could not be written\n";
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) {
    std::cerr << "tr_tests: " << file << " could not be written: " << ec.message() << "\n";
    return 1;
  }
  return 0;
}

// A new folder under the system's temporary folder, or empty.
std::string MakeTestHome() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  std::string name = (base / "tr_tests_home_XXXXXX").string();
  if (!::mkdtemp(name.data())) return {};
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--write-ctest") return WriteCtestFile(argv[2], argv[3]);
  if (argc > 1) {
    std::cerr << "tr_tests: unknown argument " << argv[1] << " (gtest flags, or --write-ctest FILE BINARY)\n";
    return 2;
  }

  const std::string home = MakeTestHome();
  if (home.empty()) {
    std::cerr << "tr_tests: no temporary folder for the tests' home\n";
    return 1;
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(home, ec);
  return result;
}
