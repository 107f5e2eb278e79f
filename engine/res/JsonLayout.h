#pragma once
// JsonLayout: writes JSON in the layout of the game's stored files (levels,
// templates, screens), so that a file written by a tool diffs cleanly against
// a hand-written one and a level fits on a screen:
// - an object or array that fits in the width, counting what precedes it on
//   its line, stays on one line;
// - otherwise its entries go one a line, except that short ones share lines:
//   object entries of at most `pack` columns, and array items that are a
//   number, string or flat array (a point, a keyframe);
// - a closing bracket follows the last entry instead of taking a line.
// Keys keep the order given. scripts/jsonlayout.py follows the same rules.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct JsonLayoutStyle {
  int indent = 2;   // spaces a level
  int width = 120;  // columns a line may reach, closing brackets aside
  int pack = 60;    // columns an object entry may take and still share a line
};

// The text of `j`, ending in a newline.
std::string WriteJsonLayout(const nlohmann::ordered_json& j, JsonLayoutStyle style = {});

}  // namespace engine
