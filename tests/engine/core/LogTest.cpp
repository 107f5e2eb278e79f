// Log lines carry the frame number, are captured even when not printed, and
// go to a file that keeps the previous run's as ".1".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

// Checks the log by two routes: lines captured in memory, and files read back from a temporary
// folder. Level, frame number and capture are global state, so each test puts back what it changed
// before it ends. A file that cannot be opened reads as empty text, which the searches for an
// expected line then report.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Log, CapturesLevelsWithFrameNumbersWhatEverIsPrinted) {
  engine::Log::StartCapture();
  engine::Time::frameCount = 42;
  engine::Log::SetLevel(engine::LogLevel::None);
  engine::Log::Info("quiet info");
  engine::Log::Error("quiet error");
  engine::Log::SetLevel(engine::LogLevel::Info);
  // Reset before the lines are examined, so the 42 found below proves that the frame is stored
  // when a line is logged.
  engine::Time::frameCount = 0;
  EXPECT_EQ(engine::Log::CapturedErrors(), 1);
  EXPECT_EQ(engine::Log::CapturedErrors("info"), 0);
  const std::vector<engine::LogLine> lines = engine::Log::StopCapture();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[0].frame, 42);
  EXPECT_EQ(lines[1].text, "quiet error");
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST(Log, FileKeepsThePreviousRunAside) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tr_log_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::Log::OpenFile(dir.string());
  engine::Log::Info("first run");
  // Opening the same folder again starts a new run: the file with "first run" becomes the ".1"
  // file and later lines go to a fresh one.
  engine::Log::OpenFile(dir.string());
  engine::Log::Error("second run");
  engine::Log::SetLevel(engine::LogLevel::None);
  engine::Log::Info("not written");
  engine::Log::SetLevel(engine::LogLevel::Info);
  engine::Log::CloseFile();

  const std::string current = ReadFile(dir / "touchriddles.log");
  const std::string previous = ReadFile(dir / "touchriddles.log.1");
  EXPECT_NE(current.find("ERROR second run"), std::string::npos) << current;
  EXPECT_EQ(current.find("not written"), std::string::npos);
  EXPECT_NE(previous.find("first run"), std::string::npos) << previous;
  EXPECT_EQ(previous.find("second run"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
