#pragma once
// StoredTemplate: a stored object that names a base ("base":
// "Templates/EraseLevel") holds only what differs from it; the merge rules
// are documented once, in Resources.h.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Reads the text of a stored object by resource path ("Templates/DrawLevel");
// false when there is none. `file` receives its name for error lines.
using StoredTextReader = std::function<bool(const std::string& path, std::string& text, std::string& file)>;

// Replaces `j` (a parsed stored object from `file`) by its base with `j`
// merged onto it, bases of bases first. Without "base" nothing changes. On a
// fault fills errorLine ("Levels/Level2.json: /children/0/remove: ...") and
// returns false.
bool ApplyStoredBase(nlohmann::json& j, const std::string& file, const StoredTextReader& read,
                     std::string& errorLine);

}  // namespace engine
