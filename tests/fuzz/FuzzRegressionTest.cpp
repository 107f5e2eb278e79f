// Every seed input of the fuzz targets, and every input they ever crashed
// on (fuzz/regressions/<target>/), replayed through the same target code
// under the test program's sanitizers: a fault found once stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  std::function<void(const uint8_t*, size_t)> run;
};

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const std::string& folder : {fuzz::CorpusFolder(target), fuzz::RegressionFolder(target)}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().filename() != "README") files.push_back(entry.path());
  }
  return files;
}

TEST(FuzzRegressions, EverySeedAndEveryInputThatOnceCrashedRunsClean) {
  fuzz::Setup();
  const Target targets[] = {
      {"stored_object", fuzz::StoredObject}, {"prefs", fuzz::PrefsFile},
      {"input_script", fuzz::InputScript},   {"template_merge", fuzz::TemplateMerge},
      {"strings_table", fuzz::StringsTable}, {"mediation_config", fuzz::MediationConfig}};
  size_t replayed = 0;
  for (const Target& t : targets) {
    for (const fs::path& file : InputsOf(t.name)) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string data = text.str();
      t.run(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      ++replayed;
    }
  }
  engine::Log::SetLevel(engine::LogLevel::Info);
  EXPECT_GE(replayed, 12u) << "the seed inputs are missing";
}

}  // namespace
