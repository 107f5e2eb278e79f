/*
 * Lays out a JSON value by first rendering it on one line with OneLine; Write keeps that text if
 * it fits and otherwise breaks the container open and recurses into its entries. Keys and plain
 * values go through dump in both forms, so the two differ only in whitespace.
 */
#include "engine/res/JsonLayout.h"

#include <algorithm>

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

// The value on one line, with a space after every comma and colon.
std::string OneLine(const ojson& j) {
  if (j.is_object() && !j.empty()) {
    std::string out = "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it, first = false)
      out += (first ? "" : ", ") + ojson(it.key()).dump(-1, ' ', false) + ": " + OneLine(it.value());
    return out + "}";
  }
  if (j.is_array() && !j.empty()) {
    std::string out = "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + OneLine(j[i]);
    return out + "]";
  }
  return j.dump(-1, ' ', false);
}

// `lead` is how many columns already stand before the value on its line.
void Write(const ojson& j, const JsonLayoutStyle& style, int depth, size_t lead, std::string& out) {
  const std::string one = OneLine(j);
  const bool nested = (j.is_object() || j.is_array()) && !j.empty();
  // With width 110, a value of 108 columns after a lead of 2 stays on one line, and one of 109 is
  // broken open. Plain values and empty containers have nothing to break, so they are written
  // whole however long.
  if (!nested || lead + one.size() <= static_cast<size_t>(style.width)) {
    out += one;
    return;
  }
  const std::string pad(static_cast<size_t>(style.indent * (depth + 1)), ' ');
  const std::string closePad(static_cast<size_t>(style.indent * depth), ' ');
  if (j.is_object()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      const std::string head = pad + ojson(it.key()).dump(-1, ' ', false) + ": ";
      out += head;
      Write(it.value(), style, depth + 1, head.size(), out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
  } else {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      Write(j[i], style, depth + 1, pad.size(), out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
  }
  out += closePad + (j.is_object() ? "}" : "]");
}

}  // namespace

std::string WriteJsonLayout(const nlohmann::ordered_json& j, JsonLayoutStyle style) {
  // Write casts indent times depth to size_t, where a negative number would become a huge string
  // length.
  style.indent = std::max(style.indent, 0);
  std::string out;
  Write(j, style, 0, 0, out);
  out += "\n";
  return out;
}

}  // namespace engine
