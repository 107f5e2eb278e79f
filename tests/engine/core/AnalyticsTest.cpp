/*
 * Logs analytics events and checks both places they go: a JSON-lines file in the chosen folder and
 * the engine log. SetUp deletes the folder without making it again, so writing an event has to
 * work from a folder that does not exist yet. The folder setting is static, so TearDown resets it
 * before the files are removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tr_analytics_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Analytics::SetFolder("");
    fs::remove_all(dir);
  }
  // Returns an empty list when the file does not exist, because the stream then fails on its first
  // read.
  std::vector<std::string> Lines() const {
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAndALogLine) {
  Analytics::SetFolder(dir.string());
  const long long before = std::time(nullptr);
  Analytics::LogEvent("start_level_3");
  Analytics::LogEvent("win_level_3");
  // The quote and the line break must be escaped in the JSON; a raw break would split this event
  // and give four lines instead of three.
  Analytics::LogEvent("odd \"name\"\nwith a break");
  const long long after = std::time(nullptr);

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("{\"time\":", 0), 0u) << lines[0];
  const char* names[] = {"start_level_3", "win_level_3", "odd \"name\"\nwith a break"};
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto event = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(event.size(), 2u);
    EXPECT_EQ(event["event"], names[i]);
    // The time is in whole seconds, so it is held between two clock readings taken around the
    // calls.
    EXPECT_GE(event["time"].get<long long>(), before);
    EXPECT_LE(event["time"].get<long long>(), after);
  }
  int logged = 0;
  for (const LogLine& line : Log::Captured())
    if (line.level == LogLevel::Info && line.text == "Analytics: start_level_3") ++logged;
  EXPECT_EQ(logged, 1);
}

TEST_F(AnalyticsTest, WithoutAFolderEventsAreOnlyLogged) {
  Analytics::SetFolder("");
  Analytics::LogEvent("start_level_1");
  // SetUp removed the folder, so finding it here would mean something was written.
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(Log::CapturedErrors(), 0);
  ASSERT_FALSE(Log::Captured().empty());
  EXPECT_EQ(Log::Captured().back().text, "Analytics: start_level_1");
}

}  // namespace
}  // namespace engine
