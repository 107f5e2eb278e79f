#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/Strings.h"

namespace {

constexpr const char* kTable = R"({
  "en": {"ui.hint": "HINT", "ui.next": "NEXT", "level.title": "LEVEL {0}", "locked": "Level {0}: solve {1} first"},
  "es": {"ui.hint": "PISTA", "level.title": "NIVEL {0}", "locked": "Nivel {0}: resuelve {1}", "level.3.question": "¿Tres?"}
})";

class StringsTable : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() / ("tr_strings_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    engine::Prefs::Open(folder);
    engine::Prefs::DeleteAll();
    Strings::Reset();
    ASSERT_TRUE(Strings::LoadFromText(kTable, "test"));
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    Strings::Reset();
    std::filesystem::remove_all(folder);
  }
  static int LinesNaming(const std::string& text) { return engine::Log::CapturedErrors(text); }
  std::string folder;
};

TEST_F(StringsTable, SwitchesLanguageAndFallsBackToEnglishWithOneLine) {
  ASSERT_TRUE(Strings::SetLanguage("es"));
  EXPECT_EQ(engine::Prefs::GetString(Strings::kLanguageKey), "es");
  EXPECT_EQ(Strings::Get("ui.hint"), "PISTA");
  EXPECT_EQ(Strings::Format("level.title", {"7"}), "NIVEL 7");
  EXPECT_EQ(Strings::Format("locked", {"12", "9"}), "Nivel 12: resuelve 9");

  // Missing in Spanish: the English text, and one line naming the key however often it is asked.
  EXPECT_EQ(Strings::Get("ui.next"), "NEXT");
  EXPECT_EQ(Strings::Get("ui.next"), "NEXT");
  EXPECT_EQ(LinesNaming("\"ui.next\""), 1);
  // In no language: the caller's fallback.
  EXPECT_EQ(Strings::Get("ui.nowhere", "Nowhere"), "Nowhere");

  // Questions: Spanish where the table has one, else the level file's own.
  EXPECT_EQ(Strings::LevelQuestion(3, "Three?"), "¿Tres?");
  EXPECT_EQ(Strings::LevelQuestion(4, "Four?"), "Four?");
  EXPECT_EQ(LinesNaming("\"level.4.question\""), 1);
  ASSERT_TRUE(Strings::SetLanguage("en"));
  EXPECT_EQ(Strings::LevelQuestion(3, "Three?"), "Three?");  // English comes from the level file, quietly
  EXPECT_EQ(LinesNaming("\"level.3.question\""), 0);

  EXPECT_FALSE(Strings::SetLanguage("fr"));
  EXPECT_EQ(Strings::Language(), "en");
}

TEST_F(StringsTable, FirstStartTakesTheSystemLanguageAndKeepsIt) {
  struct Case {
    const char* stored;  // "" when nothing was stored
    std::vector<std::string> system;
    const char* chosen;
  };
  const Case cases[] = {
      {"", {"es-MX", "en-US"}, "es"},  // the region does not matter
      {"", {"fr", "es_ES.UTF-8"}, "es"},
      {"", {"fr", "de"}, "en"},
      {"", {}, "en"},
      {"en", {"es"}, "en"},  // a stored choice wins over the system
      {"xx", {"es"}, "es"},  // a stored code the table lacks is chosen again
  };
  for (const Case& c : cases) {
    engine::Prefs::DeleteAll();
    if (*c.stored) engine::Prefs::SetString(Strings::kLanguageKey, c.stored);
    Strings::ChooseAtStart(c.system);
    EXPECT_EQ(Strings::Language(), c.chosen) << "stored \"" << c.stored << "\"";
    EXPECT_EQ(engine::Prefs::GetString(Strings::kLanguageKey), c.chosen) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(StringsTable, ChecksEveryLanguageButEnglishForAQuestion) {
  EXPECT_TRUE(Strings::MissingQuestions(3).empty());
  const std::vector<std::string> missing = Strings::MissingQuestions(4);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].find("\"es\""), std::string::npos) << missing[0];
  EXPECT_NE(missing[0].find("level.4.question"), std::string::npos) << missing[0];
}

}  // namespace

namespace {

// A table with a fault keeps what it can read and says where the fault is.
TEST_F(StringsTable, AFaultInTheTableCostsOnlyWhatItTouches) {
  // A bad byte: the line is named, both languages stay.
  ASSERT_TRUE(Strings::LoadFromText(
      "{\n  \"en\": {\"ui.hint\": \"HINT\"},\n  \"es\": {\"ui.hint\": \"PI\xFFTA\"}\n}", "Strings.txt"));
  EXPECT_EQ(LinesNaming("Strings.txt:3: byte 0xFF is not UTF-8"), 1);
  EXPECT_EQ(Strings::Languages(), (std::vector<std::string>{"en", "es"}));
  ASSERT_TRUE(Strings::SetLanguage("es", false));
  EXPECT_EQ(Strings::Get("ui.hint", "?"), "PI\xEF\xBF\xBDTA");

  // A runaway entry is cut to 4 kB on a character boundary ("ñ" is two
  // bytes and 4096 falls inside one after the leading "a").
  ASSERT_TRUE(Strings::SetLanguage("en", false));
  std::string longText = "a";
  while (longText.size() < 100 * 1024) longText += "\xC3\xB1";
  ASSERT_TRUE(
      Strings::LoadFromText(R"({"en": {"long": ")" + longText + R"(", "short": "ok"}})", "Strings.txt"));
  EXPECT_EQ(LinesNaming("en/long is 102401 bytes, longer than 4096"), 1);
  const std::string cut = Strings::Get("long", "?");
  EXPECT_EQ(cut.size(), 4095u);
  EXPECT_EQ(cut, longText.substr(0, 4095));
  EXPECT_EQ(Strings::Get("short", "?"), "ok");

  // A syntax fault names its line.
  engine::Log::StartCapture();
  EXPECT_FALSE(Strings::LoadFromText("{\n  \"en\": {\"a\": \"b\",}\n}", "Strings.txt"));
  EXPECT_EQ(LinesNaming("Strings.txt: line 2"), 1);
}

}  // namespace
