/*
 * Builds the store address from the package id and hands it to the device or to Android's share
 * chooser. The more-games link is read from Prefs at each MoreGame call; an empty or refused link
 * ends in RateApp, so that path sets the rated flag too. The tablet test stands apart and needs
 * only the main camera.
 */
#include "game/services/store/StaticClass.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/device/AndroidJavaBridge.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"

namespace {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr float kTabletMinAspect = 4.f / 3.f;
constexpr float kTabletMaxAspect = 1.775f;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The more-games link comes from outside the game: only web links are opened.
bool IsWebLink(const std::string& link) {
  return (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://")) &&
         engine::Device::IsAllowedURL(link);
}

}  // namespace

std::string StaticClass::StoreLink() { return kStorePage + engine::Device::PackageId(); }

void StaticClass::RateApp() {
  engine::Device::OpenURL(StoreLink());
  engine::Prefs::SetInt(RATE, 1);
}

void StaticClass::MoreGame() {
  const std::string link = MoreGameLink();
  if (link.empty()) {
    RateApp();
    return;
  }
  if (!IsWebLink(link)) {
    engine::Log::Error(
        "StaticClass.MoreGame: the stored \"MoreGame\" link is not an http or https link; "
        "opening the store page instead");
    RateApp();
    return;
  }
  engine::Device::OpenURL(link);
}

std::string StaticClass::MoreGameLink() { return engine::Prefs::GetString(MORE_GAME, ""); }

void StaticClass::SetMoreGameLink(const std::string& link) { engine::Prefs::SetString(MORE_GAME, link); }

void StaticClass::ShareApp() {
  if (engine::Device::Platform() != "Android") {
    engine::Log::Info("StaticClass.ShareApp: sharing needs Android's share chooser; nothing to do on " +
                      engine::Device::Platform());
    return;
  }
  engine::AndroidJavaClass intentClass("android.content.Intent");
  auto intent = std::make_shared<engine::AndroidJavaObject>("android.content.Intent");
  // The Intent setters change the object they are called on and return it, so their results can be
  // dropped.
  intent->CallObject("setAction", {intentClass.GetStatic("ACTION_SEND")}, "android.content.Intent");
  intent->CallObject("putExtra", {intentClass.GetStatic("EXTRA_TEXT"), StoreLink()},
                     "android.content.Intent");
  intent->CallObject("setType", {std::string("text/plain")}, "android.content.Intent");
  const std::shared_ptr<engine::AndroidJavaObject> activity = engine::AndroidJavaBridge::CurrentActivity();
  const std::shared_ptr<engine::AndroidJavaObject> chooser =
      intentClass.CallStaticObject("createChooser", {intent, std::string()}, "android.content.Intent");
  // Without a current activity the chooser is built but not shown.
  if (activity) activity->Call("startActivity", {chooser});
}

bool StaticClass::IsIpadAspect(float aspect) {
  // An aspect of 1.6 (16:10) passes; 1920 x 1080 gives 1.778 and fails, as does a portrait 0.75,
  // which lies below the range.
  return aspect >= kTabletMinAspect && aspect < kTabletMaxAspect;
}

bool StaticClass::IsIpad() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Error("StaticClass.IsIpad: no main camera; reading the screen as a phone's");
    return false;
  }
  return IsIpadAspect(camera->aspect());
}
