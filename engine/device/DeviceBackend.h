#pragma once
// The system calls behind Device, internal to the device module; the SDL
// implementation lives in engine/platform.
#include <string>

namespace engine::detail {

// Plays a rumble; false when there is no haptic device that can.
bool DeviceRumble(float strength, int milliseconds);
// True when links may really be opened: a window on a real display.
bool DeviceCanOpenLinks();
// Hands the link to the system; false (with the reason) when it refused.
bool DeviceOpenLink(const std::string& url, std::string& error);
std::string DevicePlatformName();

}  // namespace engine::detail
