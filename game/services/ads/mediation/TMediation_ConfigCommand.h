#pragma once
// TMediation_ConfigCommand: "touchriddles mediation-config ...", the authoring
// side of the mediation configuration from the command line: show the
// record, set the MAX identifiers, the log switch or the version. Output
// shows the SDK key masked; every change rewrites the file atomically.
#include <iosfwd>

namespace TMediation {

class TMediation_ConfigCommand {
 public:
  // argv[0] is "mediation-config". Returns the exit code: 0 done, 1 the file
  // could not be read or written, 2 a bad command line.
  static int Run(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace TMediation
