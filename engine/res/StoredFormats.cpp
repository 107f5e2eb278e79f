/*
 * Keeps one process-wide table from version number to expansion and rewrites a parsed file through
 * the entry for its version, so an expansion has to be registered before files of that version are
 * read.
 */
#include "engine/res/StoredFormats.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/res/StoredJson.h"

namespace engine {
namespace {

std::map<int, StoredExpansion>& Expansions() {
  static std::map<int, StoredExpansion> expansions;
  return expansions;
}

}  // namespace

void RegisterStoredExpansion(int version, StoredExpansion expansion) {
  if (version > 1 && expansion) Expansions()[version] = std::move(expansion);
}

int HighestStoredVersion() { return Expansions().empty() ? kStoredVersion : Expansions().rbegin()->first; }

bool ExpandStoredVersion(nlohmann::json& j, const std::string& file, std::string& errorLine) {
  if (!j.is_object()) return true;
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer() || version->get<int64_t>() <= kStoredVersion)
    return true;
  // The cap comes before the narrowing to int: 4294967298 would otherwise typically wrap to 2 and
  // pick that expansion, while capped at 1048576 it finds nothing unless that number is
  // registered.
  const auto found = Expansions().find(static_cast<int>(std::min<int64_t>(version->get<int64_t>(), 1 << 20)));
  if (found == Expansions().end()) {
    errorLine = file + ": /version: version " + version->dump() + " is newer than this game reads (" +
                std::to_string(HighestStoredVersion()) + ")";
    return false;
  }
  return found->second(j, file, errorLine);
}

}  // namespace engine
