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

// A number, string, boolean or null, or an array of those.
bool Flat(const ojson& j) {
  if (j.is_object()) return false;
  if (!j.is_array()) return true;
  return std::none_of(j.begin(), j.end(), [](const ojson& x) { return x.is_structured(); });
}

// `lead` is how many columns already stand before the value on its line.
void Write(const ojson& j, const JsonLayoutStyle& style, int depth, size_t lead, std::string& out) {
  const std::string one = OneLine(j);
  const bool nested = j.is_structured() && !j.empty();
  const auto width = static_cast<size_t>(style.width);
  if (!nested || lead + one.size() <= width) {
    out += one;
    return;
  }
  const std::string pad(static_cast<size_t>(style.indent * (depth + 1)), ' ');
  out += j.is_object() ? "{" : "[";
  size_t line = 0;  // columns of the line short entries are sharing; 0 for none
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    const std::string head = j.is_object() ? ojson(it.key()).dump(-1, ' ', false) + ": " : "";
    const std::string text = head + OneLine(it.value());
    const size_t comma = i + 1 < j.size() ? 1 : 0;
    const bool isShort =
        j.is_object() ? text.size() <= static_cast<size_t>(std::max(style.pack, 0)) : Flat(it.value());
    if (isShort && pad.size() + text.size() + comma <= width) {
      if (line > 0 && line + 2 + text.size() + comma <= width) {
        out += ", " + text;
        line += 2 + text.size();
      } else {
        out += (i ? ",\n" : "\n") + pad + text;
        line = pad.size() + text.size();
      }
      continue;
    }
    out += (i ? ",\n" : "\n") + pad + head;
    Write(it.value(), style, depth + 1, pad.size() + head.size(), out);
    line = 0;
  }
  out += j.is_object() ? "}" : "]";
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
