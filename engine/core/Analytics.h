#pragma once
// Analytics: appends {"time": <unix seconds>, "event": name} as one JSON line
// to "analytics.jsonl" in the user's data folder, and logs the event.
#include <string>

namespace engine {

struct Analytics {
  static void SetFolder(const std::string& folder);  // empty: log only
  static void LogEvent(const std::string& name);
};

}  // namespace engine
