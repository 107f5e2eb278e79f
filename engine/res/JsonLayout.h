#pragma once
// JsonLayout: writes JSON in the layout of the game's stored files (levels,
// templates, screens), so that a file written by a tool diffs cleanly against
// a hand-written one: an object or array that fits in the width, counting
// what precedes it on its line, stays on one line; others get one entry a
// line. Keys keep the order given.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct JsonLayoutStyle {
  int indent = 2;   // spaces a level
  int width = 120;  // columns a one-line value may reach
};

// The text of `j`, ending in a newline.
std::string WriteJsonLayout(const nlohmann::ordered_json& j, JsonLayoutStyle style = {});

}  // namespace engine
