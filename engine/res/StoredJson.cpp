/*
 * Turns stored text into JSON and turns JSON values, type names and faults into short text for
 * messages. Parsing and file reading are delegated, and the functions here reduce their outcome to
 * a bool plus a reason. DescribeJson relies on the two local helpers to stay short and to cope
 * with broken UTF-8. No state is kept between calls.
 */
#include "engine/res/StoredJson.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/RegularFile.h"
#include "engine/res/LimitedJson.h"

namespace engine {

std::string LoadIssue::Line(const std::string& file) const {
  return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message;
}

bool ParseStoredJson(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& errorLine) {
  JsonParseFault fault;
  if (ParseJsonWithinLimits(text, out, fault)) return true;
  errorLine = file + ": " + fault.Describe();
  return false;
}

namespace {

// The longest start of s, at most n bytes, that does not cut a UTF-8
// character in two.
std::string Utf8Prefix(const std::string& s, size_t n) {
  if (s.size() <= n) return s;
  // s[cut] is the first byte left out, so the loop backs up while that is a continuation byte.
  // With n = 40 and a three-byte character at bytes 39 to 41, cut stops at 39 and the whole
  // character is dropped.
  size_t cut = n;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return s.substr(0, cut);
}

// The replace handler matters because dump() throws on invalid UTF-8 by default, and an error
// message must still come out for such text.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value) {
  constexpr size_t kMaxShown = 40;
  switch (value.type()) {
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array: {
      // Short ones are shown as written; long ones by their kind.
      constexpr size_t kMaxElementsShown = 8;
      const std::string kind =
          value.is_object() ? "an object" : "an array of " + std::to_string(value.size());
      // Counting elements first spares writing out a long container just to measure it.
      if (value.size() > kMaxElementsShown) return kind;
      const std::string shown = Dump(value);
      return shown.size() <= kMaxShown ? shown : kind;
    }
    case nlohmann::json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (s.size() <= kMaxShown) return Dump(value);
      return Dump(nlohmann::json(Utf8Prefix(s, kMaxShown))) + "...";
    }
    default:
      return Dump(value);
  }
}

std::string ShortTypeName(const char* typeName) {
  std::string name = typeName ? typeName : "";
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter. A name that is
  // already readable fails to demangle and is kept as it came.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) name = demangled.get();
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

nlohmann::json FloatToJson(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Widening the float directly would carry its binary error into the double, so the value goes
  // through its shortest text and is parsed again as a double.
  double shortest = value;
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

bool ReadWholeFile(const std::string& fullPath, std::string& text, std::string* why) {
  const RegularFile::Result read = RegularFile::Read(fullPath, text);
  if (!read.ok() && why) *why = read.error;
  return read.ok();
}

}  // namespace engine
