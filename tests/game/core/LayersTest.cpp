// The game's core raises events and offers interfaces; the folders above it
// subscribe. A core file that includes one of them turns the layers into a
// circle again, so the test reads the includes of every core file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/core/InputLock.h"

namespace {

TEST(Layers, CoreIncludesNothingAboveIt) {
  const char* above[] = {"game/levels/",  "game/kinds/", "game/tools/",
                         "game/screens/", "game/ui/",    "game/tutorial/"};
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TR_SOURCE_DIR) / "game/core")) {
    std::ifstream in(entry.path());
    ++files;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.rfind("#include", 0) != 0) continue;
      for (const char* folder : above)
        EXPECT_EQ(line.find(folder), std::string::npos)
            << entry.path().filename().string() << ":" << n << ": " << line;
    }
  }
  EXPECT_GT(files, 4);
}

// The buttons stay locked while any hold is taken, and a hold that goes
// away with its owner gives the lock back.
TEST(InputLock, OnWhileAnyHoldIsTakenAndFreedWithItsOwner) {
  ASSERT_FALSE(InputLock::IsHeld());
  InputLock slide, win;
  slide.Take();
  slide.Take();  // one hold, however often taken
  win.Take();
  slide.Release();
  EXPECT_TRUE(InputLock::IsHeld());
  {
    InputLock moved = std::move(win);
    EXPECT_FALSE(win.Holds());
    EXPECT_TRUE(InputLock::IsHeld());
  }
  EXPECT_FALSE(InputLock::IsHeld());
  EXPECT_FALSE(static_cast<bool>(InputLock::Flag{}));
  slide.Release();  // released twice: nothing more
  EXPECT_FALSE(InputLock::IsHeld());
}

}  // namespace
