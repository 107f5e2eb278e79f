#pragma once
// Prefs: the player's key-value store of integers and strings, one JSON file
// ("prefs.json") in the user's data folder. Every change is written through
// atomically (a temporary file of its own, fsync, rename, fsync of the
// folder), so a crash or a kill at any moment leaves either the old or the
// new value of each key; changes made inside one Batch land together.
// At Open, a complete save that a killed run left in its temporary file
// and that is newer than the file takes its place (with one line saying so).
// A file that was read but does not parse is moved aside as
// "prefs.json.corrupt-<time>"; a file that cannot be read at all is left as
// it is and never written over. Either way the error is logged and the game
// plays on defaults. Every save that fails is one error line.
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
  // Writes now, unless the file already holds every value (changes are
  // written through; kept for the quit path).
  static void Save();

  // While a Batch lives, changes stay in memory; the outermost one writes
  // them all in one atomic save when it ends (or at Commit), so keys that
  // belong together are never stored half.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void Commit();

   private:
    bool open_ = true;
  };
  // True when key is absent or holds a whole number in lowest..highest
  // (not a text, a fraction or a number beyond them).
  static bool HoldsWholeNumber(const std::string& key, int lowest, int highest);
  // The stored value of key as JSON, shortened, for an error line.
  static std::string StoredText(const std::string& key);
  // Keeps a copy of the file as it is now beside it ("prefs.json.corrupt-
  // <time>") with one error line naming reason, for a file that parses but
  // holds a value the game cannot use; play goes on with what was read.
  static void SetAside(const std::string& reason);

  // Saves that reached the disk since Open (tests count writes with it).
  static int SavesWritten();
};

}  // namespace engine
