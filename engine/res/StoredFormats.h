#pragma once
// StoredFormats: a stored file of a later version is read by turning it into
// the tree of version 1 that the object builder reads. A game registers one
// expansion per later version (the level files' compact "version": 2 form);
// Resources applies it to every stored file it loads, bases included, before
// the template merge, so everything after works on version 1 alone.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// Rewrites `j` (a parsed stored object from `file`, its "version" the
// registered one) into version 1. On a fault fills errorLine ("Levels/Level4.json:
// /level/routes/0: ...") and returns false.
using StoredExpansion =
    std::function<bool(nlohmann::json& j, const std::string& file, std::string& errorLine)>;

// Registers the expansion of files of `version` (2 or more); a second one for
// the same version replaces the first.
void RegisterStoredExpansion(int version, StoredExpansion expansion);

// The highest version any expansion reads (1 without one).
int HighestStoredVersion();

// Applies the registered expansion when `j` carries a version above 1; a
// version-1 file or one that is not an object is left as it is (the builder
// reports what is wrong with it). False with errorLine for a version that has
// no expansion or whose expansion fails.
bool ExpandStoredVersion(nlohmann::json& j, const std::string& file, std::string& errorLine);

}  // namespace engine
