#include "engine/res/StoredJson.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace engine {

std::string LoadIssue::Line(const std::string& file) const {
  return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message;
}

namespace {

// nlohmann reports "[json.exception.parse_error.101] parse error at line 3,
// column 14: syntax error while parsing ..."; keep only what went wrong.
std::string ParserReason(const std::string& what) {
  const size_t column = what.find("column ");
  size_t start = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (start == std::string::npos) start = what.find("] ");
  return start == std::string::npos ? what : what.substr(start + 2);
}

}  // namespace

bool ParseStoredJson(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& errorLine) {
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based index of the last character read.
    const size_t offending = e.byte == 0 ? 0 : std::min(e.byte - 1, text.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offending; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    const size_t column = offending - lineStart + 1;
    errorLine = file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                ParserReason(e.what());
    return false;
  } catch (const nlohmann::json::exception& e) {
    errorLine = file + ": " + ParserReason(e.what());
    return false;
  }
}

std::string DescribeJson(const nlohmann::json& value) {
  constexpr size_t kMaxShown = 40;
  switch (value.type()) {
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array: {
      // Short ones are shown as written; long ones by their kind.
      const std::string shown = value.dump();
      if (shown.size() <= kMaxShown) return shown;
      return value.is_object() ? "an object" : "an array of " + std::to_string(value.size());
    }
    case nlohmann::json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (s.size() <= kMaxShown) return value.dump();
      return nlohmann::json(s.substr(0, kMaxShown)).dump() + "...";
    }
    default:
      return value.dump();
  }
}

std::string ShortTypeName(const char* typeName) {
  std::string name = typeName ? typeName : "";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) name = demangled.get();
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

nlohmann::json FloatToJson(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = value;
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

bool ReadWholeFile(const std::string& fullPath, std::string& text) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace engine
