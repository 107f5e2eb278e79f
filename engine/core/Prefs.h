#pragma once
// Prefs: the player's key-value store of integers and strings, one JSON file
// ("prefs.json") in the user's data folder. Every change is written through
// atomically (temporary file, fsync, rename, fsync of the folder), so a crash
// or a kill at any moment leaves either the old or the new value of each key.
// A file that cannot be read is moved aside as "prefs.json.corrupt-<time>",
// logged at error level, and the store starts from defaults.
#include <string>

namespace engine {

struct Prefs {
  // Opens the store in folder (created when missing). Before Open, values
  // live in memory only.
  static void Open(const std::string& folder);
  static const std::string& Folder();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes now (changes are already written through; kept for the quit path).
  static void Save();
};

}  // namespace engine
