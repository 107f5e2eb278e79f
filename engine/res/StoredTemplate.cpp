#include "engine/res/StoredTemplate.h"

#include <optional>
#include <vector>

#include "engine/res/StoredJson.h"

namespace engine {
namespace {

// The text at key of j, or "" when j is not an object or holds something
// else there: a base is checked only after it is merged, so it may hold
// anything at this point.
std::string StringMember(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return {};
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

using json = nlohmann::json;

// Bases allowed above the starting file: eight load, a ninth is an error.
constexpr int kMostBases = 8;

struct Merger {
  std::string file;  // the file being merged onto its base, for error lines
  std::string error;

  bool Fail(const std::string& at, const std::string& what) {
    error = file + ": " + at + ": " + what;
    return false;
  }

  // Only a literal true removes; false or a value of another type does not.
  static bool Removes(const json& entry) {
    const auto it = entry.find("remove");
    return it != entry.end() && it->is_boolean() && it->get<bool>();
  }

  // Fields of the file's entry replace the base's one by one ("type",
  // "name" and "remove" are the keys that match, not fields).
  static void MergeFields(json& base, const json& over) {
    // Values are replaced whole, so a list in the file never blends with the base's list. Keys the
    // file leaves out keep the base's value.
    for (const auto& [key, value] : over.items())
      if (key != "remove") base[key] = value;
  }

  bool MergeComponents(json& base, const json& over, const std::string& at) {
    if (!over.is_array()) return Fail(at, "expected an array of components, got " + DescribeJson(over));
    if (!base.is_array()) base = json::array();
    for (size_t i = 0; i < over.size(); ++i) {
      const json& entry = over[i];
      const std::string here = at + "/" + std::to_string(i);
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return Fail(here, "expected a component {\"type\": ...}, got " + DescribeJson(entry));
      const std::string type = entry["type"].get<std::string>();
      // The k-th component of a type in the file matches the k-th in the base.
      int nth = 0;
      for (size_t j = 0; j < i; ++j)
        if (StringMember(over[j], "type") == type) ++nth;
      json* match = nullptr;
      size_t matchIndex = 0;
      for (size_t j = 0, seen = 0; j < base.size() && !match; ++j) {
        if (StringMember(base[j], "type") != type) continue;
        if (static_cast<int>(seen++) == nth) {
          match = &base[j];
          matchIndex = j;
        }
      }
      if (Removes(entry)) {
        if (!match) return Fail(here + "/remove", "the base has no component \"" + type + "\" to remove");
        base.erase(matchIndex);
        continue;
      }
      if (match)
        MergeFields(*match, entry);
      else
        base.push_back(entry);
    }
    return true;
  }

  bool MergeChildren(json& base, const json& over, const std::string& at) {
    if (!over.is_array()) return Fail(at, "expected an array of objects, got " + DescribeJson(over));
    if (!base.is_array()) base = json::array();
    const auto indexOf = [&base](const std::string& name) {
      for (size_t j = 0; j < base.size(); ++j)
        if (StringMember(base[j], "name") == name) return j;
      return base.size();
    };
    // Where the next new child goes: after the base child the file named
    // last, or before the first one it names later, or at the end.
    std::optional<size_t> insertAt;
    for (size_t i = 0; i < over.size(); ++i) {
      const json& entry = over[i];
      const std::string here = at + "/" + std::to_string(i);
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        return Fail(here, "expected a stored object {\"name\": ...}, got " + DescribeJson(entry));
      const std::string name = entry["name"].get<std::string>();
      const size_t match = indexOf(name);
      if (Removes(entry)) {
        if (match == base.size())
          return Fail(here + "/remove", "the base has no child \"" + name + "\" to remove");
        base.erase(match);
        if (insertAt && *insertAt > match) --*insertAt;
        continue;
      }
      if (match < base.size()) {
        if (!MergeObject(base[match], entry, here)) return false;
        insertAt = match + 1;
        continue;
      }
      if (!insertAt) {
        insertAt = base.size();
        for (size_t k = i + 1; k < over.size(); ++k) {
          const size_t later = over[k].is_object() ? indexOf(StringMember(over[k], "name")) : base.size();
          if (later < base.size()) {
            insertAt = later;
            break;
          }
        }
      }
      base.insert(base.begin() + static_cast<long>(*insertAt), entry);
      ++*insertAt;
    }
    return true;
  }

  // The file's object onto the base's object of the same place.
  bool MergeObject(json& base, const json& over, const std::string& at) {
    for (const auto& [key, value] : over.items()) {
      if (key == "components") {
        // base[key] creates a null entry when the base lacks the key, which the list merges turn
        // into an array.
        if (!MergeComponents(base[key], value, at + "/components")) return false;
      } else if (key == "children") {
        if (!MergeChildren(base[key], value, at + "/children")) return false;
      } else if ((key == "transform" || key == "rect") && value.is_object() && base.contains(key) &&
                 base[key].is_object()) {
        // Key by key only when both sides are objects; otherwise the last branch replaces the
        // value whole.
        MergeFields(base[key], value);
      } else if (key == "remove") {
        // MergeChildren handles a true "remove" before calling here, so this is reached by the
        // file's root object, or by a matched child whose "remove" is something other than true.
        return Fail(at + "/remove", "only a child or a component of a base can be removed");
      } else {
        base[key] = value;
      }
    }
    return true;
  }
};

}  // namespace

// An object without "base" returns true untouched. On failure j keeps its original value and
// errorLine names the file at fault.
bool ApplyStoredBase(json& j, const std::string& file, const StoredTextReader& read, std::string& errorLine) {
  if (!j.is_object() || !j.contains("base")) return true;
  // The chain of bases, nearest first.
  std::vector<std::pair<json, std::string>> chain;  // (object, its file)
  chain.emplace_back(j, file);
  // Starts with the file itself, so a file naming itself as base is caught too.
  std::vector<std::string> seen{file};
  while (chain.back().first.contains("base")) {
    // base and from point into chain and are valid until the emplace_back that ends this pass,
    // which may move its elements.
    const json& base = chain.back().first["base"];
    const std::string& from = chain.back().second;
    if (!base.is_string()) {
      errorLine = from + ": /base: expected a template path such as \"Templates/DrawLevel\", got " +
                  DescribeJson(base);
      return false;
    }
    // chain counts the starting file as well, so a size of 9 means eight bases are already loaded.
    if (static_cast<int>(chain.size()) > kMostBases) {
      errorLine = from + ": /base: more than " + std::to_string(kMostBases) + " bases deep";
      return false;
    }
    std::string text, baseFile;
    if (!read(base.get<std::string>(), text, baseFile)) {
      errorLine = from + ": /base: no template \"" + base.get<std::string>() + "\" in a Resources folder";
      return false;
    }
    // Compares the file names read reports, not the paths written in "base", so read must name a
    // file the same way each time and as the caller's file does.
    for (const std::string& s : seen)
      if (s == baseFile) {
        errorLine = from + ": /base: \"" + base.get<std::string>() + "\" is its own base";
        return false;
      }
    json parsed;
    if (!ParseStoredJson(text, baseFile, parsed, errorLine)) return false;
    if (!parsed.is_object()) {
      errorLine = baseFile + ": expected a stored object, got " + DescribeJson(parsed);
      return false;
    }
    // Each base is checked here because a nearer file's "version" overwrites it in the merge. The
    // starting file's own version is not checked in this function.
    const auto version = parsed.find("version");
    if (version == parsed.end() || !version->is_number_integer() || version->get<int64_t>() < 1 ||
        version->get<int64_t>() > kStoredVersion) {
      errorLine =
          baseFile + ": /version: " +
          (version == parsed.end() ? std::string("missing") : "version " + version->dump() + " is unknown") +
          " (this game reads versions 1 to " + std::to_string(kStoredVersion) + ")";
      return false;
    }
    seen.push_back(baseFile);
    chain.emplace_back(std::move(parsed), baseFile);
  }
  // From the farthest base down, each file merged onto what is below it.
  json merged = chain.back().first;
  // For a file with bases B1 and B2 (farthest), chain has size 3 and merged starts as B2; i then
  // takes 1 for B1 and 0 for the file, so the file has the last word.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    Merger m{chain[i].second, {}};
    json over = chain[i].first;
    // Dropped so that the link is not copied into the merged tree as an ordinary key.
    over.erase("base");
    if (!m.MergeObject(merged, over, "")) {
      errorLine = m.error;
      return false;
    }
  }
  merged.erase("base");
  j = std::move(merged);
  return true;
}

}  // namespace engine
