#pragma once
// Small helpers shared by the stored-object reader, writer and printer:
// parsing with line and column on syntax errors, short descriptions of JSON
// values for error lines, and readable type names.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The newest "version" of stored files this game reads.
inline constexpr int kStoredVersion = 1;

// One problem found while loading stored JSON: where (a JSON pointer such as
// "/children/2/components/0/minLength") and what. Only the first is kept:
// a load stops at its first fault.
struct LoadIssue {
  std::string path;
  std::string message;
  bool failed = false;

  void Fail(const std::string& at, const std::string& what) {
    if (failed) return;
    failed = true;
    path = at;
    message = what;
  }
  // "Levels/Level3.json: /children/2/minLength: expected a number, got \"abc\"".
  std::string Line(const std::string& file) const;
};

// Parses text; on a syntax error fills errorLine with the file, line, column
// and what the parser expected, and returns false.
bool ParseStoredJson(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& errorLine);

// A value as an error line shows it: strings quoted, long ones shortened,
// arrays and objects by kind.
std::string DescribeJson(const nlohmann::json& value);

// "engine::Collider2D" or "N6engine10Collider2DE" -> "Collider2D".
std::string ShortTypeName(const char* typeName);

// The shortest decimal that reads back as the same float, as a JSON number,
// so saved files show 0.3 rather than 0.30000001192092896.
nlohmann::json FloatToJson(float value);

// Reads a whole regular file (see RegularFile); false when it cannot be
// read, with the reason in why when given ("is a FIFO, not a regular file").
bool ReadWholeFile(const std::string& fullPath, std::string& text, std::string* why = nullptr);

}  // namespace engine
