/*
 * Checks the store, rating, sharing and screen-shape helpers by the traces they leave: URLs
 * recorded by the device layer, the IsRate preference and captured log lines. The fixture opens
 * preferences in a folder named after the process and empties the recorders, so a case can compare
 * the complete list of opened URLs. Expected links come from StoreLink itself, whose text is
 * pinned by a test of its own. The last two tests touch none of that state and run without the
 * fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/device/AndroidJavaBridge.h"
#include "engine/device/Device.h"
#include "game/services/store/MyAPIExtention.h"
#include "game/services/store/StaticClass.h"

namespace {

class StoreLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() / ("tr_store_" + std::to_string(::getpid()))).string();
    engine::Engine::Get().Reset();
    // Open comes before DeleteAll so that the wipe applies to this folder's store.
    engine::Prefs::Open(folder);
    engine::Prefs::DeleteAll();
    engine::Device::ClearRecords();
    engine::AndroidJavaBridge::ClearCalls();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Device::ClearRecords();
    engine::Engine::Get().Reset();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

TEST_F(StoreLinks, StoreLinkIsTheAppDetailsPageOfThisPackage) {
  EXPECT_EQ(StaticClass::StoreLink(),
            "https://play.google.com/store/apps/details?id=" + engine::Device::PackageId());
}

// Rating opens the store page at once and marks the player as rated; a
// second call opens it again and leaves the mark at 1.
TEST_F(StoreLinks, RateAppOpensTheStorePageAndSetsIsRate) {
  StaticClass::RateApp();
  StaticClass::RateApp();
  EXPECT_EQ(engine::Device::OpenedURLs(),
            (std::vector<std::string>{StaticClass::StoreLink(), StaticClass::StoreLink()}));
  EXPECT_EQ(engine::Prefs::GetInt("IsRate"), 1);
}

// The stored more-games link is outside input: only web links are opened;
// anything else is one error line and the store page, as no link is.
TEST_F(StoreLinks, MoreGameOpensOnlyWebLinks) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    bool opensStored;
    int errors;
  };
  const Case cases[] = {
      {nullptr, false, 0},
      {"", false, 0},
      {"https://example.com/games", true, 0},
      {"HTTP://example.com/more", true, 0},
      {"market://details?id=other.game", false, 1},
      {"file:///etc/passwd", false, 1},
      {"javascript:alert(1)", false, 1},
      {"https://example.com/a b", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // The rows share one fixture, so each first drops the link and the IsRate mark of the row
    // before, and restarts the capture to count its own errors.
    engine::Prefs::DeleteAll();
    engine::Device::ClearRecords();
    engine::Log::StartCapture();
    // The nullptr row skips the setter and so covers a missing key. The "" row does store a value,
    // yet both read back as "" and lead to the store page without an error.
    if (c.stored) StaticClass::SetMoreGameLink(c.stored);
    EXPECT_EQ(StaticClass::MoreGameLink(), c.stored ? c.stored : "");

    StaticClass::MoreGame();

    const std::string expected = c.opensStored ? std::string(c.stored) : StaticClass::StoreLink();
    EXPECT_EQ(engine::Device::OpenedURLs(), std::vector<std::string>{expected});
    // IsRate tells the two paths apart: the fall back to the store page also sets the mark, while
    // opening a stored link leaves the key unset and the default 0 is read.
    EXPECT_EQ(engine::Prefs::GetInt("IsRate", 0), c.opensStored ? 0 : 1);
    EXPECT_EQ(engine::Log::CapturedErrors(), c.errors);
  }
}

TEST_F(StoreLinks, ShareAppOffAndroidLogsOneLineAndCallsNoJava) {
  // The expectations below hold only off Android, so a run there stops here.
  ASSERT_NE(engine::Device::Platform(), "Android");
  StaticClass().ShareApp();
  EXPECT_TRUE(engine::AndroidJavaBridge::Calls().empty());
  EXPECT_TRUE(engine::Device::OpenedURLs().empty());
  EXPECT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_EQ(engine::Log::CapturedErrors(), 0);
}

TEST(MyAPIExtention, CheckCorrectDropsCarriageReturns) {
  EXPECT_EQ(MyAPIExtention::CheckCorrect("one\r\ntwo\r\n"), "one\ntwo\n");
  EXPECT_EQ(MyAPIExtention::CheckCorrect("\r\r"), "");
  EXPECT_EQ(MyAPIExtention::CheckCorrect("plain"), "plain");
  EXPECT_EQ(MyAPIExtention::CheckCorrect(static_cast<const char*>(nullptr)), "");
}

TEST(StaticClass, IsIpadForTabletShapesOnly) {
  struct Case {
    float aspect;
    bool ipad;
  };
  // The rows bracket the range from both ends: 4/3 passes but 1.3333, slightly less, does not;
  // 1.7749 passes but 1.775 does not. Portrait shapes such as 3/4 = 0.75 lie below the range.
  const Case cases[] = {{4.f / 3.f, true},   {1.5f, true},     {1.7749f, true},     {1.775f, false},
                        {16.f / 9.f, false}, {1.3333f, false}, {9.f / 16.f, false}, {3.f / 4.f, false}};
  for (const Case& c : cases) EXPECT_EQ(StaticClass::IsIpadAspect(c.aspect), c.ipad) << c.aspect;
  EXPECT_TRUE(StaticClass::IsAndroid());
  EXPECT_FALSE(StaticClass::IsIOS());
}

}  // namespace
