/*
 * Carries out vibration and link requests through the backend functions and keeps their history in
 * one process-wide record. Vibrate stores only the frame at which a nudge began; NudgeOffset works
 * out the shift from the frame's age, so nothing needs updating per frame. OpenURL validates a
 * link before it logs, records or hands it over.
 */
#include "engine/device/Device.h"

#include <cctype>

#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceBackend.h"

namespace engine {

namespace {

// About 0.15 s at 60 frames a second; counted in frames so a paused game
// (time scale 0) still ends the nudge.
constexpr int64_t kNudgeFrames = 9;
constexpr float kNudgePixels = 6;

struct Records {
  int vibrations = 0;
  std::vector<std::string> urls;
  // -1 means no nudge, since 0 is a usable frame number.
  int64_t nudgeFrame = -1;
  std::string packageId = "com.touchriddles.game";
};

Records& State() {
  static Records records;
  return records;
}

// A link as it may appear in a log line: control characters escaped.
std::string Printable(const std::string& url) {
  // A newline becomes the four characters \x0a, so a refused link cannot split the log line. Bytes
  // above 0x7f pass unchanged, which keeps UTF-8 text intact.
  std::string out;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) {
      static const char* kHex = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool StartsWithScheme(const std::string& url, const char* scheme) {
  size_t i = 0;
  for (; scheme[i]; ++i)
    if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return url.size() > i;  // something must follow the scheme
}

}  // namespace

void Device::Vibrate() {
  Records& r = State();
  // Counted before the rumble is tried, so the total is the same with or without a haptic device.
  ++r.vibrations;
  if (detail::DeviceRumble(0.6f, 150)) return;
  Log::Info("Vibrate");
  // With reduced motion the buzz is only logged: the picture stays still.
  if (!Accessibility::reducedMotion) r.nudgeFrame = Time::frameCount;
}

int Device::VibrateCount() { return State().vibrations; }

Vector2 Device::NudgeOffset() {
  const Records& r = State();
  if (r.nudgeFrame < 0) return {};
  const int64_t age = Time::frameCount - r.nudgeFrame;
  if (age < 0 || age >= kNudgeFrames) return {};
  // Side to side, fading out.
  const float amplitude = kNudgePixels * static_cast<float>(kNudgeFrames - age) / kNudgeFrames;
  // Age 0 gives +6 pixels, age 1 about -5.33 and age 8, the last, about +0.67.
  return {age % 2 == 0 ? amplitude : -amplitude, 0};
}

bool Device::IsAllowedURL(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return StartsWithScheme(url, "http://") || StartsWithScheme(url, "https://") ||
         StartsWithScheme(url, "market://");
}

bool Device::OpenURL(const std::string& url) {
  if (!IsAllowedURL(url)) {
    Log::Error("OpenURL refused \"" + Printable(url) +
               "\": only http://, https:// and market:// links are opened");
    return false;
  }
  Log::Info("OpenURL: " + url);
  // Recorded before the attempt, so a link the system fails to open is listed too. Where links
  // cannot be opened, recording it counts as success.
  State().urls.push_back(url);
  if (!detail::DeviceCanOpenLinks()) return true;
  std::string error;
  if (detail::DeviceOpenLink(url, error)) return true;
  Log::Error("OpenURL: the system could not open " + url + " (" + error + ")");
  return false;
}

const std::vector<std::string>& Device::OpenedURLs() { return State().urls; }

const std::string& Device::PackageId() { return State().packageId; }

void Device::SetPackageId(const std::string& id) { State().packageId = id; }

std::string Device::Platform() { return detail::DevicePlatformName(); }

// The package id stays, being configuration and not a record.
void Device::ClearRecords() {
  Records& r = State();
  r.vibrations = 0;
  r.urls.clear();
  r.nudgeFrame = -1;
}

}  // namespace engine
