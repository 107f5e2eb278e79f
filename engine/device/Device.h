#pragma once
// Device: the phone's services the game uses — vibration, opening links,
// the app's package id and the platform's name. Calls are recorded so tests
// and headless runs can see what would have happened.
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct Device {
  // One short buzz: a haptic rumble where the device has one; otherwise the
  // log line "Vibrate" and a small sideways nudge of the picture.
  static void Vibrate();
  static int VibrateCount();
  // The nudge to add to the picture's position now, in screen pixels (zero
  // when none is running). It lasts about 0.15 s after a Vibrate.
  static Vector2 NudgeOffset();

  // Opens an http://, https:// or market:// link in the system's handler
  // (never through a shell). Anything else, or a link holding spaces or
  // control characters, is refused with an error line and returns false.
  // Headless runs and tests only log "OpenURL: <url>" and record the link.
  static bool OpenURL(const std::string& url);
  static bool IsAllowedURL(const std::string& url);
  static const std::vector<std::string>& OpenedURLs();

  // "com.touchriddles.game" unless the app's configuration says otherwise.
  static const std::string& PackageId();
  static void SetPackageId(const std::string& id);
  // The running platform: "Linux", "Windows", "Mac OS X", "Android", ...
  static std::string Platform();

  // Forgets recorded vibrations, links and the running nudge (tests).
  static void ClearRecords();
};

}  // namespace engine
