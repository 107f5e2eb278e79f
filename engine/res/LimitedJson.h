#pragma once
// Parsing JSON within the limits of DataLimits.h. The parser builds the value
// itself and stops at the first array or object nested too deep or an array
// too long, naming its JSON path, so no later walk over the value (printing,
// copying, building objects) can run out of stack. Every fault of the text
// (syntax, a number no double holds) is reported the same way, never thrown.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct JsonParseFault {
  // Syntax faults: 1-based line and column of the offending character.
  int line = 0;
  int column = 0;
  // Limit faults: the JSON path of the value beyond the limits.
  std::string path;
  std::string reason;
  bool failed() const { return !reason.empty(); }
  // "line 3, column 14: <reason>" or "/children/0/points: <reason>".
  std::string Describe() const;
};

// Parses text into out; false, with the fault, when the text is not JSON or
// goes beyond the limits.
bool ParseJsonWithinLimits(const std::string& text, nlohmann::json& out, JsonParseFault& fault);

// Like ParseJsonWithinLimits for a top-level object whose members stand on
// their own (the prefs): a member whose value goes beyond the limits is left
// out and its key added to dropped, and the rest is kept.
bool ParseJsonObjectDroppingOversized(const std::string& text, nlohmann::json& out, JsonParseFault& fault,
                                      std::vector<std::string>& dropped);

// A JSON pointer for error lines; very deep ones keep their first and last
// steps around "/...".
std::string ShortJsonPath(const std::vector<std::string>& steps);

}  // namespace engine
