#pragma once
// Input scripts: what --script feeds and --record writes, one JSON object a
// line, each at a frame (1 is the first frame of the run):
//
//   {"frame": 10, "finger": 0, "phase": "down", "x": 360, "y": 640}
//   {"frame": 20, "press": "Canvas/Gameplay/NextButton"}
//   {"frame": 5, "key": "F1"}
//   {"frame": 6, "text": "12"}
//   {"frame": 7, "backspace": 1}
//   {"frame": 8, "focus": "lost"}
//   {"frame": 1, "wait": "Gameplay/DevPanel/Panel/WinButton"}
//
// Touch phases are down, move, up and cancel; x and y are canvas units of
// the 720x1280 reference area, centred in the window whatever its shape
// (0..720, 0..1280, origin bottom-left). "press" clicks a Button by object
// path, "focus": "lost" cancels every touch as losing the window does.
// "wait" holds the rest of the script until the object at that path is on
// screen (active); the frames of the lines after it count from the frame it
// appeared on, so a script does not depend on how long loading takes.
// Blank lines are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Touch, Press, Key, Text, Backspace, FocusLost, Wait };
  long long frame = 1;
  Kind kind = Kind::Touch;
  TouchEvent::Kind phase = TouchEvent::Kind::Down;  // Touch
  int finger = 0;                                   // Touch
  Vector2 canvasPosition;                           // Touch, canvas units
  std::string value;                                // Press, Wait: path; Key: name; Text: text
  int count = 1;                                    // Backspace
  int line = 0;                                     // where it was read (0: made in code)
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;  // in frame order (stable)
  std::string error;                    // "<file>:<line>: <what>", empty when it parsed
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// Reads a whole script; the first malformed line stops it with an error
// naming the file and line.
ScriptParse ParseScript(std::string_view text, const std::string& fileName);
// Reads a script file; an unreadable file is an error too.
ScriptParse LoadScriptFile(const std::string& path);

// One command as a script line (no newline).
std::string FormatScriptLine(const ScriptCommand& command);
// What was queued, as a command of the given frame; nullopt for nothing
// worth writing.
std::optional<ScriptCommand> CommandFromQueued(const QueuedInput& queued, long long frame);

const char* PhaseName(TouchEvent::Kind phase);

}  // namespace engine
