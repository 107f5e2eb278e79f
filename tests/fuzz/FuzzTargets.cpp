#include "tests/fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputScript.h"
#include "engine/res/LimitedJson.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredTemplate.h"
#include "game/core/Strings.h"
#include "game/services/ads/mediation/TMediation_Config.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Built on first use, which Setup makes before it registers its exit handler. Exit work runs in
// reverse order, so the string is still alive when the handler removes the folder.
std::string& PrefsFolder() {
  static std::string folder;
  return folder;
}

// The explicit size keeps zero bytes inside the input; a plain C string would end at the first
// one.
std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

void Setup() {
  engine::Log::SetLevel(engine::LogLevel::None);
  // Saves fsync; a memory-backed folder keeps the prefs target fast.
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The process id gives parallel runs separate folders.
  PrefsFolder() = (base / ("tr_fuzz_prefs_" + std::to_string(::getpid()))).string();
  fs::remove_all(PrefsFolder(), ec);
  fs::create_directories(PrefsFolder(), ec);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(PrefsFolder(), ignored);
  });
}

void StoredObject(const uint8_t* data, size_t size) {
  engine::Resources::PrefabFromText(Text(data, size), "fuzz.json");
}

void PrefsFile(const uint8_t* data, size_t size) {
  const std::string& folder = PrefsFolder();
  std::error_code ec;
  // Each input starts from an empty folder, with only its own file.
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  // The unnamed stream closes at the end of this statement, so the bytes are on file before Open
  // looks for them.
  std::ofstream(fs::path(folder) / "prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Prefs::Open(folder);
  engine::Prefs::GetInt("CurLevel", 1);
  engine::Prefs::GetString("MoreGame");
  engine::Prefs::SetInt("CurPlayingLevel", 7);
  engine::Prefs::Open(folder);
  if (engine::Prefs::GetInt("CurPlayingLevel") != 7) std::abort();  // the save did not read back
  engine::Prefs::Open("");
}

void InputScript(const uint8_t* data, size_t size) {
  // A failed parse is a normal result for random bytes, so only the commands that were read are
  // checked further.
  const engine::ScriptParse parsed = engine::ParseScript(Text(data, size), "fuzz.jsonl");
  for (const engine::ScriptCommand& c : parsed.commands) {
    const std::string line = engine::FormatScriptLine(c);
    const engine::ScriptParse again = engine::ParseScript(line, "again.jsonl");
    if (!again.ok() || again.commands.size() != 1) std::abort();  // a written line that does not read back
  }
}

void TemplateMerge(const uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  const size_t split = text.find('\0');
  const std::string object = text.substr(0, split);
  const std::string base = split == std::string::npos ? std::string() : text.substr(split + 1);
  nlohmann::json parsed;
  engine::JsonParseFault fault;
  if (!engine::ParseJsonWithinLimits(object, parsed, fault)) return;
  // Every base path reads the one base text, so a base that names a base
  // names itself: the merge must stop at that loop.
  const engine::StoredTextReader read = [&base](const std::string& path, std::string& baseText,
                                                std::string& baseFile) {
    baseFile = path + ".json";
    baseText = base;
    return !base.empty();
  };
  std::string error;
  if (!engine::ApplyStoredBase(parsed, "fuzz.json", read, error) && error.empty())
    std::abort();  // a refused merge that does not say why
}

void StringsTable(const uint8_t* data, size_t size) {
  Strings::Reset();
  if (!Strings::LoadFromText(Text(data, size), "fuzz.txt")) return;
  for (const std::string& language : Strings::Languages()) {
    if (!engine::Utf8::IsValid(language)) std::abort();
  }
  // The table's own keys are not listed; the ones the game reads are enough
  // to see each text that was kept.
  for (const char* key : {"ui.hint", "ui.next", "level.title", "a", ""}) {
    const std::string text = Strings::Get(key, "-");
    if (text.size() > Strings::kMaxEntryBytes || !engine::Utf8::IsValid(text)) std::abort();
  }
}

void MediationConfig(const uint8_t* data, size_t size) {
  using TMediation::TMediation_Config;
  TMediation_Config::config read;
  if (!TMediation_Config::Parse(Text(data, size), "fuzz.txt", read)) return;
  const std::string written = TMediation_Config::ToText(read);
  TMediation_Config::config again;
  if (!TMediation_Config::Parse(written, "again.txt", again)) std::abort();
  if (TMediation_Config::ToText(again) != written) std::abort();  // the record changed on the way
}

std::string CorpusFolder(const std::string& target) {
  return std::string(TR_SOURCE_DIR) + "/fuzz/corpus/" + target;
}

std::string RegressionFolder(const std::string& target) {
  return std::string(TR_SOURCE_DIR) + "/fuzz/regressions/" + target;
}

}  // namespace fuzz
