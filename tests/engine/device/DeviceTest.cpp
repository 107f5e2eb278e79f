/*
 * Checks that device calls leave the right traces: which links are accepted, how a vibration shows
 * on a machine without haptics, and which Java calls a share dialog makes. Device and
 * AndroidJavaBridge keep their records in static state, so the fixture clears both before and
 * after each test. Log capture has to be running before a call whose lines are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/AndroidJavaBridge.h"
#include "engine/device/Device.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::ClearRecords();
    AndroidJavaBridge::ClearCalls();
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Device::ClearRecords();
    AndroidJavaBridge::ClearCalls();
  }
  // Counts exact matches at Info level, so a longer line that merely contains the text, or the
  // same text logged as an error, doesn't count. The comparison yields 0 or 1 and is added
  // directly.
  static int InfoLines(const std::string& text) {
    int n = 0;
    for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Info && line.text == text;
    return n;
  }
};

TEST_F(DeviceTest, OpenURLAcceptsOnlyWebAndStoreLinks) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://play.google.com/store/apps/details?id=com.touchriddles.game", true},
      {"market://details?id=com.touchriddles.game", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"ftp://example.com", false},
      {"https", false},
      {"https//example.com", false},
      {"https:example.com", false},
      {"https://", false},
      {"https://exa mple.com", false},
      {" https://example.com", false},
      {"https://example.com\n", false},
      {"https://example.com\r\nrm -rf", false},
      {"https://a\tb", false},
      {"marketplace://x", false},
  };
  std::vector<std::string> opened;
  int refusals = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Device::OpenURL(c.url), c.accepted) << c.url;
    if (c.accepted) {
      // Collected in call order, because the record is compared as a list further down.
      opened.push_back(c.url);
      EXPECT_EQ(InfoLines("OpenURL: " + c.url), 1) << c.url;
    } else {
      ++refusals;
    }
  }
  // Tests run headless, so links are only recorded, never handed to a browser.
  EXPECT_EQ(Device::OpenedURLs(), opened);
  EXPECT_EQ(Log::CapturedErrors("OpenURL refused"), refusals);
  // The total equals the number of refusals, so accepted links log no error and a refused one logs
  // nothing beyond its refusal.
  EXPECT_EQ(Log::CapturedErrors(), refusals);
}

TEST_F(DeviceTest, VibrateIsCountedAndNudgesTheScreenBriefly) {
  // The frame counter is shared by the whole test program and the fixture doesn't restore it, so
  // the test puts it back itself.
  const int64_t savedFrame = Time::frameCount;
  EXPECT_EQ(Device::NudgeOffset(), Vector2(0, 0));
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(Device::VibrateCount(), 2);
  // No haptic device here: a log line and a nudge that fades within 0.15 s.
  EXPECT_EQ(InfoLines("Vibrate"), 2);
  // Checks the size without the sign, as the first offset may go either way.
  EXPECT_GT(std::fabs(Device::NudgeOffset().x), 0);
  Time::frameCount += 1;
  const float next = Device::NudgeOffset().x;
  // One frame later the offset points to the negative side, so the screen shakes rather than
  // slides.
  EXPECT_LT(next, 0);
  // Only the frame count moves here, so the fade is reckoned in frames and the test needs no real
  // waiting.
  Time::frameCount += 20;
  EXPECT_EQ(Device::NudgeOffset(), Vector2(0, 0));
  Time::frameCount = savedFrame;
}

TEST_F(DeviceTest, JavaBridgeLogsTheShareChooserCallsInOrder) {
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intent("android.content.Intent");
  // The argument is evaluated first, so reading the constant is logged before the call that uses
  // it.
  intent.Call("setAction", {intentClass.GetStatic("ACTION_SEND")});
  intent.Call("putExtra", {intentClass.GetStatic("EXTRA_TEXT"), std::string("market://details?id=x")});
  // Copying the intent into a shared pointer adds no "new" line to the log. The last argument
  // names the class of the returned object, which is how the chooser prints as an Intent below.
  auto chooser = intentClass.CallStaticObject("createChooser",
                                              {std::make_shared<AndroidJavaObject>(intent), std::string("")},
                                              "android.content.Intent");
  AndroidJavaBridge::CurrentActivity()->Call("startActivity", {chooser});
  const std::vector<std::string> expected = {
      "new android.content.Intent()",
      "android.content.Intent.ACTION_SEND",
      "android.content.Intent.setAction(\"android.content.Intent.ACTION_SEND\")",
      "android.content.Intent.EXTRA_TEXT",
      "android.content.Intent.putExtra(\"android.content.Intent.EXTRA_TEXT\", \"market://details?id=x\")",
      "android.content.Intent.createChooser(<android.content.Intent>, \"\")",
      "com.touchriddles.player.GameActivity.currentActivity",
      "android.app.Activity.startActivity(<android.content.Intent>)",
  };
  // Compares the whole log, so an extra, missing or swapped call fails.
  EXPECT_EQ(AndroidJavaBridge::Calls(), expected);
  EXPECT_FALSE(AndroidJavaBridge::IsAvailable());
}

}  // namespace
}  // namespace engine
