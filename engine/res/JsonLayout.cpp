#include "engine/res/JsonLayout.h"

#include <algorithm>

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

bool IsNumberRow(const ojson& j) {
  return j.is_array() && !j.empty() && std::all_of(j.begin(), j.end(), [](const ojson& e) { return e.is_number(); });
}

void Write(const ojson& j, int indent, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(indent * (depth + 1)), ' ');
  const std::string closePad(static_cast<size_t>(indent * depth), ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += pad + ojson(it.key()).dump(-1, ' ', false) + ": ";
      Write(it.value(), indent, depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closePad + "}";
  } else if (IsNumberRow(j)) {
    out += "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
    out += "]";
  } else if (j.is_array() && !j.empty()) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      Write(j[i], indent, depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closePad + "]";
  } else {
    out += j.dump(-1, ' ', false);
  }
}

}  // namespace

std::string WriteJsonLayout(const nlohmann::ordered_json& j, int indent) {
  std::string out;
  Write(j, std::max(indent, 0), 0, out);
  out += "\n";
  return out;
}

}  // namespace engine
