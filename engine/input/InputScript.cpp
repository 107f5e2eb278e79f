#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/RegularFile.h"
#include "engine/core/Screen.h"
#include "engine/input/KeyNames.h"
#include "engine/res/DataLimits.h"
#include "engine/res/LimitedJson.h"
#include "engine/res/StoredJson.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxFinger = 1000;
constexpr int kMaxBackspaces = 1000;
// The keys that say what a line does; ParseLine accepts exactly one of them per line. Each must
// also stand in kKnown there, or it is refused as unknown before it is looked up here.
const char* const kActions[] = {"phase", "press", "key", "text", "backspace", "focus", "wait"};

// Does not derive from std::exception, so a handler has to name this type; ParseScript does, and
// adds the position that the thrower does not know.
struct LineError {
  std::string what;
};

bool IsWholeNumber(const json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// Both bounds are inclusive. 10.0 is a floating-point value to the JSON library, so it is refused
// although it is whole.
long long WholeNumber(const json& v, const char* key, long long min, long long max) {
  if (!IsWholeNumber(v))
    throw LineError{std::string("\"") + key + "\" must be a whole number, got " + DescribeJson(v)};
  // An unsigned value above max becomes max + 1 without being converted, since a huge one would
  // turn negative as a long long. A finger of 18446744073709551615 gives n = 1001 and fails the
  // range check below. This needs a max that is not negative and is below the largest long long.
  const long long n =
      v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(max)
          ? max + 1
          : v.get<long long>();
  if (n < min || n > max)
    throw LineError{std::string("\"") + key + "\" must be " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got " + DescribeJson(v)};
  return n;
}

float Coordinate(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw LineError{std::string("a touch needs \"") + key + "\" (canvas units)"};
  // Far off the canvas is still a place a finger can be; beyond this it is
  // no position at all.
  constexpr double kFarthest = 1e6;
  // Written as "not within" rather than "beyond", because a comparison with NaN is false and NaN
  // is refused this way too. Exactly 1000000 is still accepted.
  if (!it->is_number() || !(std::fabs(it->get<double>()) <= kFarthest))
    throw LineError{std::string("\"") + key + "\" must be a number within +-1000000, got " +
                    DescribeJson(*it)};
  return static_cast<float>(it->get<double>());
}

std::string NonEmptyString(const json& v, const char* key) {
  if (!v.is_string() || v.get<std::string>().empty())
    throw LineError{std::string("\"") + key + "\" must be a non-empty string, got " + DescribeJson(v)};
  return v.get<std::string>();
}

TouchEvent::Kind PhaseFrom(const json& v) {
  const std::string name = v.is_string() ? v.get<std::string>() : DescribeJson(v);
  if (name == "down") return TouchEvent::Kind::Down;
  if (name == "move") return TouchEvent::Kind::Move;
  if (name == "up") return TouchEvent::Kind::Up;
  if (name == "cancel") return TouchEvent::Kind::Cancel;
  throw LineError{"unknown phase " + DescribeJson(v) + " (expected down, move, up or cancel)"};
}

ScriptCommand ParseLine(const std::string& line) {
  json object;
  JsonParseFault fault;
  if (!ParseJsonWithinLimits(line, object, fault)) {
    // Within one line the column says enough.
    if (fault.line > 0)
      throw LineError{"not JSON: column " + std::to_string(fault.column) + ": " + fault.reason};
    throw LineError{"not JSON within the limits: " + fault.Describe()};
  }
  if (!object.is_object()) throw LineError{"expected a JSON object, got " + DescribeJson(object)};

  static const std::set<std::string> kKnown = {"frame", "finger", "x",         "y",     "phase", "press",
                                               "key",   "text",   "backspace", "focus", "wait"};
  for (const auto& [key, unused] : object.items())
    if (!kKnown.count(key)) throw LineError{"unknown key \"" + key + "\""};

  ScriptCommand c;
  const auto frame = object.find("frame");
  if (frame == object.end()) throw LineError{"missing \"frame\""};
  c.frame = WholeNumber(*frame, "frame", 1, 1'000'000'000);

  const char* action = nullptr;
  for (const char* a : kActions) {
    if (!object.contains(a)) continue;
    if (action)
      throw LineError{std::string("a line does one thing; it has both \"") + action + "\" and \"" + a + "\""};
    action = a;
  }
  if (!action)
    throw LineError{
        "nothing to do: expected one of \"phase\", \"press\", \"key\", \"text\", \"backspace\", \"focus\", "
        "\"wait\""};
  const std::string act = action;
  if (act != "phase")
    for (const char* touchKey : {"finger", "x", "y"})
      if (object.contains(touchKey))
        throw LineError{std::string("\"") + touchKey + "\" belongs to a touch line (with \"phase\")"};

  const json& v = object[act];
  if (act == "phase") {
    c.kind = ScriptCommand::Kind::Touch;
    c.phase = PhaseFrom(v);
    if (const auto f = object.find("finger"); f != object.end())
      c.finger = static_cast<int>(WholeNumber(*f, "finger", 0, kMaxFinger));
    c.canvasPosition = {Coordinate(object, "x"), Coordinate(object, "y")};
  } else if (act == "press") {
    c.kind = ScriptCommand::Kind::Press;
    c.value = NonEmptyString(v, "press");
  } else if (act == "wait") {
    c.kind = ScriptCommand::Kind::Wait;
    c.value = NonEmptyString(v, "wait");
  } else if (act == "key") {
    c.kind = ScriptCommand::Kind::Key;
    c.value = NonEmptyString(v, "key");
    if (!IsKeyName(c.value))
      throw LineError{"unknown key name " + DescribeJson(v) +
                      " (key names as a keyboard gives them: " + "\"Escape\", \"F1\", \"Return\", \"A\")"};
  } else if (act == "text") {
    c.kind = ScriptCommand::Kind::Text;
    c.value = NonEmptyString(v, "text");
  } else if (act == "backspace") {
    c.kind = ScriptCommand::Kind::Backspace;
    c.count = static_cast<int>(WholeNumber(v, "backspace", 1, kMaxBackspaces));
  } else {
    if (v != "lost") throw LineError{"\"focus\" can only be \"lost\", got " + DescribeJson(v)};
    c.kind = ScriptCommand::Kind::FocusLost;
  }
  return c;
}

// Canvas units as written: whole numbers stay whole, others keep 2 decimals.
json Number(float v) {
  // Rounding as a double hides the float's own error: 0.1f would otherwise be written as
  // 0.10000000149011612. 360.004 becomes 360 and is written as a whole number, 12.346 becomes
  // 12.35. The 1e9 limit keeps the conversion to long long in range.
  const double rounded = std::round(static_cast<double>(v) * 100) / 100;
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) return static_cast<long long>(rounded);
  return rounded;
}

}  // namespace

// The reverse of PhaseFrom, so the words must be the same in both. The return after the switch is
// reached only by a value outside the enum.
const char* PhaseName(TouchEvent::Kind phase) {
  switch (phase) {
    case TouchEvent::Kind::Down:
      return "down";
    case TouchEvent::Kind::Move:
      return "move";
    case TouchEvent::Kind::Up:
      return "up";
    case TouchEvent::Kind::Cancel:
      return "cancel";
  }
  return "down";
}

ScriptParse ParseScript(std::string_view text, const std::string& fileName) {
  ScriptParse result;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  int lastLine = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      ScriptCommand c = ParseLine(line);
      c.line = number;
      // Lines run in the order of their frames; one out of order is
      // almost always a mistake in an edited script, so it is named
      // rather than moved.
      if (!result.commands.empty() && c.frame < result.commands.back().frame)
        throw LineError{"frame " + std::to_string(c.frame) + " comes before frame " +
                        std::to_string(result.commands.back().frame) + " of line " +
                        std::to_string(lastLine) + "; lines must be in frame order"};
      lastLine = number;
      result.commands.push_back(std::move(c));
    } catch (const LineError& e) {
      result.commands.clear();
      result.error = fileName + ":" + std::to_string(number) + ": " + e.what;
      result.errorLine = number;
      return result;
    }
  }
  return result;
}

ScriptParse LoadScriptFile(const std::string& path) {
  ScriptParse result;
  // Read up to the limit, so a huge file is refused instead of filling the
  // memory, and only a regular file: a FIFO or a device is refused at once.
  std::string text;
  const RegularFile::Result read = RegularFile::Read(path, text, limits::kMaxScriptBytes);
  if (!read.ok()) {
    result.error = path + ": " + read.error + "; not an input script";
    return result;
  }
  return ParseScript(text, path);
}

std::string FormatScriptLine(const ScriptCommand& c) {
  // Keeps the keys in the order they are added, so "frame" leads each line; the plain json type
  // would sort them by name. The dump has no indentation and escapes line breaks inside text, so a
  // command stays on one line.
  nlohmann::ordered_json line;
  line["frame"] = c.frame;
  switch (c.kind) {
    case ScriptCommand::Kind::Touch:
      line["finger"] = c.finger;
      line["phase"] = PhaseName(c.phase);
      line["x"] = Number(c.canvasPosition.x);
      line["y"] = Number(c.canvasPosition.y);
      break;
    case ScriptCommand::Kind::Press:
      line["press"] = c.value;
      break;
    case ScriptCommand::Kind::Key:
      line["key"] = c.value;
      break;
    case ScriptCommand::Kind::Text:
      line["text"] = c.value;
      break;
    case ScriptCommand::Kind::Backspace:
      line["backspace"] = c.count;
      break;
    case ScriptCommand::Kind::FocusLost:
      line["focus"] = "lost";
      break;
    case ScriptCommand::Kind::Wait:
      line["wait"] = c.value;
      break;
  }
  // Text typed by a player may be anything; never let it break the file.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Gives only commands that ParseLine would read back: empty keys and texts are dropped because
// NonEmptyString refuses them.
std::optional<ScriptCommand> CommandFromQueued(const QueuedInput& q, long long frame) {
  ScriptCommand c;
  // ParseLine refuses frames below 1, so an earlier one is moved up to the first frame.
  c.frame = std::max(1LL, frame);
  switch (q.kind) {
    case QueuedInput::Kind::Touch:
      c.kind = ScriptCommand::Kind::Touch;
      c.phase = q.touch.kind;
      c.finger = q.touch.fingerId;
      // Stored in canvas units, so a recording can be replayed in a window of another size;
      // ScriptPlayer converts back when it queues the touch.
      c.canvasPosition = Screen::ScreenToCanvas(q.touch.position);
      return c;
    case QueuedInput::Kind::Key:
      if (q.value.empty()) return std::nullopt;
      c.kind = ScriptCommand::Kind::Key;
      c.value = q.value;
      return c;
    case QueuedInput::Kind::Text:
      if (q.value.empty()) return std::nullopt;
      c.kind = ScriptCommand::Kind::Text;
      c.value = q.value;
      return c;
    // The count stays at its default of 1: each queued backspace becomes a line of its own.
    case QueuedInput::Kind::Backspace:
      c.kind = ScriptCommand::Kind::Backspace;
      return c;
    case QueuedInput::Kind::CancelAll:
      c.kind = ScriptCommand::Kind::FocusLost;
      return c;
  }
  return std::nullopt;
}

}  // namespace engine
