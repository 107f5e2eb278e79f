/*
 * Converts the mediation configuration between JSON text and one record in memory, and moves that
 * text to and from disk. Parse and ToText deal with text alone; ReadConfig and WriteConfig put the
 * file around them. The loaded record is static, so its users share it: a setter loads it through
 * EnsureLoaded if needed, changes it in place and has WriteConfig store the whole of it. Parse
 * keeps just the keys it knows, so a key that it and ToText do not both handle is lost at the next
 * write.
 */
#include "game/services/ads/mediation/TMediation_Config.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/res/LimitedJson.h"
#include "engine/res/Resources.h"

namespace TMediation {
namespace {

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

// Far above any real configuration (a few hundred bytes).
constexpr size_t kMaxConfigBytes = 1024 * 1024;

// Reads one string key; a missing or mistyped one reads as "" and is named.
std::string StringKey(const nlohmann::json& object, const char* key, const std::string& where,
                      std::vector<std::string>& missing) {
  const auto it = object.is_object() ? object.find(key) : object.end();
  if (it == object.end() || !it->is_string()) {
    // The prefix brings its own dot, so "max." and "MaxSdkKey" are reported as "max.MaxSdkKey".
    missing.push_back(where + key);
    return {};
  }
  return it->get<std::string>();
}

// Reads an optional non-negative number; a present key of another type or
// sign is named in one error line and reads as unset.
std::optional<double> OptionalNumber(const nlohmann::json& object, const char* key,
                                     const std::string& source) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  // The type test must come first, because get<double>() throws on a string. A null counts as
  // present and is reported; 0 passes.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
    engine::Log::Error("[TMediation] " + source + ": " + key + " is " + it->dump() +
                       ", not a number from 0 up; no limit is set");
    return std::nullopt;
  }
  return it->get<double>();
}

}  // namespace

std::string TMediation_Config::ConfigFile() {
  std::string root = projectRoot;
  // configPath itself starts with Assets/, so the root has to be the folder above: /game/Assets
  // gives /game.
  if (root.empty()) root = fs::path(engine::Resources::AssetsRoot()).parent_path().string();
  return (fs::path(root) / configPath).string();
}

// Fills a local record and moves it to out at the very end, so a false result leaves out as it
// was. Missing keys do not make it fail.
bool TMediation_Config::Parse(const std::string& text, const std::string& source, config& out) {
  // Within the limits every stored file is held to, so no text can nest
  // deep enough to exhaust the stack.
  nlohmann::json j;
  engine::JsonParseFault fault;
  if (!engine::ParseJsonWithinLimits(text, j, fault) || !j.is_object()) {
    engine::Log::Error("[TMediation] " + source +
                       ": the mediation configuration is not a JSON object; ads are off");
    return false;
  }
  std::vector<std::string> missing;
  config c;
  // A missing version replaces the default "v2.6" with an empty string; the default survives only
  // where Parse is not run.
  c.tmediationVersion = StringKey(j, "tmediationVersion", "", missing);
  const auto log = j.find("enableLogData4Game");
  // Only a JSON boolean counts: 1 or "true" is reported and leaves the switch false.
  if (log != j.end() && log->is_boolean()) {
    c.enableLogData4Game = log->get<bool>();
  } else {
    missing.push_back("enableLogData4Game");
  }
  // Read in place of an absent section, so its keys take the normal missing path. Without
  // "ironsource", the error line names the section and then both of its keys. It must outlive the
  // references bound to it below.
  const nlohmann::json none = nlohmann::json::object();
  const auto is = j.find("ironsource");
  const nlohmann::json& iron = is != j.end() && is->is_object() ? *is : none;
  if (is == j.end() || !is->is_object()) missing.push_back("ironsource");
  c.ironsource->ironsource_key_android = StringKey(iron, "ironsource_key_android", "ironsource.", missing);
  c.ironsource->ironsource_key_ios = StringKey(iron, "ironsource_key_ios", "ironsource.", missing);
  const auto mx = j.find("max");
  const nlohmann::json& max = mx != j.end() && mx->is_object() ? *mx : none;
  if (mx == j.end() || !mx->is_object()) missing.push_back("max");
  maxConfig& m = *c.max;
  m.MaxSdkKey = StringKey(max, "MaxSdkKey", "max.", missing);
  m.InterstitialAdUnitId = StringKey(max, "InterstitialAdUnitId", "max.", missing);
  m.RewardedAdUnitId = StringKey(max, "RewardedAdUnitId", "max.", missing);
  m.RewardedInterstitialAdUnitId = StringKey(max, "RewardedInterstitialAdUnitId", "max.", missing);
  m.BannerAdUnitId = StringKey(max, "BannerAdUnitId", "max.", missing);
  m.MRecAdUnitId = StringKey(max, "MRecAdUnitId", "max.", missing);
  c.interstitialMinSeconds = OptionalNumber(j, "interstitialMinSeconds", source);
  if (const std::optional<double> first = OptionalNumber(j, "interstitialFirstLevel", source)) {
    // Tested before the cast, since converting a double that int cannot hold is undefined
    // behaviour. Exactly 1e6 still goes through the cast.
    if (*first > 1e6) {
      engine::Log::Error("[TMediation] " + source + ": interstitialFirstLevel " + std::to_string(*first) +
                         " is past any level; no interstitial will show");
      c.interstitialFirstLevel = 1000000;
    } else {
      // A fraction rounds up, so no level below the given number qualifies: 2.5 becomes 3.
      c.interstitialFirstLevel = static_cast<int>(std::ceil(*first));
    }
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    engine::Log::Error("[TMediation] " + source +
                       ": keys missing or of the wrong type, read as empty: " + names);
  }
  // This replaces the section pointers in out and does not write through them, so a section shared
  // from the old value keeps its contents.
  out = std::move(c);
  return true;
}

// Both section pointers must be non-null here; the setters ensure it by storing an empty section
// for a null one. The ordered JSON type writes keys in the order they are assigned below.
std::string TMediation_Config::ToText(const config& c) {
  const ironsourceConfig& is = *c.ironsource;
  const maxConfig& m = *c.max;
  ordered j;
  j["tmediationVersion"] = c.tmediationVersion;
  j["enableLogData4Game"] = c.enableLogData4Game;
  j["ironsource"] = ordered{{"ironsource_key_android", is.ironsource_key_android},
                            {"ironsource_key_ios", is.ironsource_key_ios}};
  j["max"] = ordered{{"MaxSdkKey", m.MaxSdkKey},
                     {"InterstitialAdUnitId", m.InterstitialAdUnitId},
                     {"RewardedAdUnitId", m.RewardedAdUnitId},
                     {"RewardedInterstitialAdUnitId", m.RewardedInterstitialAdUnitId},
                     {"BannerAdUnitId", m.BannerAdUnitId},
                     {"MRecAdUnitId", m.MRecAdUnitId}};
  // An unset value is left out instead of written as null, which OptionalNumber would report as an
  // error on the next read.
  if (c.interstitialFirstLevel) j["interstitialFirstLevel"] = *c.interstitialFirstLevel;
  // The 1e15 bound keeps the cast within long long; 12.5 and very large values are written as
  // doubles.
  if (const std::optional<double> seconds = c.interstitialMinSeconds) {
    // Whole seconds stay whole in the file: 45, not 45.0.
    if (*seconds == std::floor(*seconds) && *seconds < 1e15)
      j["interstitialMinSeconds"] = static_cast<long long>(*seconds);
    else
      j["interstitialMinSeconds"] = *seconds;
  }
  // Indent -1 gives a single line. Non-ASCII text is written as it is, and invalid UTF-8 is
  // replaced, where the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TMediation_Config::MaskKey(const std::string& key) {
  // Short keys show nothing of themselves: the last 4 of a 5-letter key
  // would give most of it away.
  if (key.size() < 12) return "****";
  // "abcdefghijkl", at 12 bytes the shortest key to show anything, becomes "****ijkl". The number
  // of stars is fixed, so the length is not revealed.
  return "****" + key.substr(key.size() - 4);
}

// Reads the file on every call, loaded or not. On failure the record loaded before stays current.
std::shared_ptr<TMediation_Config::config> TMediation_Config::ReadConfig() {
  const std::string path = ConfigFile();
  std::string text;
  const engine::RegularFile::Result read = engine::RegularFile::Read(path, text, kMaxConfigBytes);
  if (!read.ok()) {
    engine::Log::Error("[TMediation] " + path + " " + read.error);
    return nullptr;
  }
  // An empty file is the default configuration. Reading never writes: the
  // file changes only when a setting is changed.
  if (text.empty()) {
    // Gives "v2.6", logging off and empty identifiers, with no error line. Text with even one line
    // end in it is not empty and goes to Parse.
    _config = std::make_shared<config>();
    return _config;
  }
  config parsed;
  if (!Parse(text, path, parsed)) return nullptr;
  // A new record is made instead of overwriting the old one, so pointers kept from an earlier read
  // still see the earlier values.
  _config = std::make_shared<config>(std::move(parsed));
  return _config;
}

bool TMediation_Config::WriteConfig() {
  if (!_config) {
    engine::Log::Error("Config null");
    return false;
  }
  const std::string path = ConfigFile();
  engine::AtomicFile::RemoveLeftovers(path);
  std::string error;
  if (!engine::AtomicFile::Replace(path, ToText(*_config) + "\n", error)) {
    engine::Log::Error("[TMediation] cannot write " + path + " (" + error + ")");
    return false;
  }
  return true;
}

// A loaded record is not compared with the file again: an edit made to the file meanwhile is
// overwritten by the next setter. Forget or ReadConfig picks it up.
bool TMediation_Config::EnsureLoaded() { return _config || ReadConfig(); }

// Returns a copy, so changing it does not touch the record. A failed load gives empty keys, just
// like a file whose keys are empty.
TMediation_Config::ironsourceConfig TMediation_Config::GetIronsourceConfig() {
  if (!EnsureLoaded()) return {};
  return _config->ironsource->clone();
}

TMediation_Config::maxConfig TMediation_Config::GetMaxConfig() {
  if (!EnsureLoaded()) return {};
  return _config->max->clone();
}

bool TMediation_Config::SetLogData4Game(bool enable) {
  if (!EnsureLoaded()) return false;
  _config->enableLogData4Game = enable;
  return WriteConfig();
}

// Stores the caller's pointer, not a copy: later changes through it alter the record, but reach
// the file only with the next write. Null resets the section to empty keys.
bool TMediation_Config::SetIronsourceConfig(std::shared_ptr<ironsourceConfig> ironsource) {
  if (!EnsureLoaded()) return false;
  _config->ironsource = ironsource ? std::move(ironsource) : std::make_shared<ironsourceConfig>();
  return WriteConfig();
}

bool TMediation_Config::SetMaxConfig(std::shared_ptr<maxConfig> max) {
  if (!EnsureLoaded()) return false;
  _config->max = max ? std::move(max) : std::make_shared<maxConfig>();
  return WriteConfig();
}

bool TMediation_Config::SetSdkVersion(const std::string& version) {
  if (!EnsureLoaded()) return false;
  _config->tmediationVersion = version;
  return WriteConfig();
}

// Writes into the existing section, so anyone sharing that section sees the new keys. Both are
// overwritten; an empty argument clears its key.
bool TMediation_Config::ConfigIronsource(const std::string& ironsource_key_android,
                                         const std::string& ironsource_key_ios) {
  if (!EnsureLoaded()) return false;
  _config->ironsource->ironsource_key_android = ironsource_key_android;
  _config->ironsource->ironsource_key_ios = ironsource_key_ios;
  return WriteConfig();
}

// All six values are overwritten, so a caller that changes one must pass the current values of the
// others, as the set-max command does.
bool TMediation_Config::ConfigMAX(const std::string& MaxSdkKey, const std::string& InterstitialAdUnitId,
                                  const std::string& RewardedAdUnitId,
                                  const std::string& RewardedInterstitialAdUnitId,
                                  const std::string& BannerAdUnitId, const std::string& MRecAdUnitId) {
  if (!EnsureLoaded()) return false;
  maxConfig& m = *_config->max;
  m.MaxSdkKey = MaxSdkKey;
  m.InterstitialAdUnitId = InterstitialAdUnitId;
  m.RewardedAdUnitId = RewardedAdUnitId;
  m.RewardedInterstitialAdUnitId = RewardedInterstitialAdUnitId;
  m.BannerAdUnitId = BannerAdUnitId;
  m.MRecAdUnitId = MRecAdUnitId;
  return WriteConfig();
}

}  // namespace TMediation
