#pragma once
// JsonLayout: writes JSON in the layout of the game's stored files, so that a
// file written by a tool diffs cleanly against a hand-written one: objects
// and arrays one entry a line, arrays of plain numbers on one line, keys in
// the order given.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The text of `j`, `indent` spaces a level, ending in a newline.
std::string WriteJsonLayout(const nlohmann::ordered_json& j, int indent = 2);

}  // namespace engine
