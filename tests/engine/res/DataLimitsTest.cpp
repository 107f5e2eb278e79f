// Stored objects beyond the data limits: each is refused with one error line
// that names the file and the JSON path, and nothing crashes on the way.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/DataLimits.h"
#include "engine/res/LimitedJson.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredJson.h"

using namespace engine;

namespace {

// Reserves the final size first, so the texts of a million pieces built below are appended without
// the buffer growing again and again. An n of 0 gives an empty string.
std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A level whose objects sit `depth` deep, each the only child of the last.
std::string NestedLevel(size_t depth) {
  // Each repeated opener leaves one object and one list open, so the same number of "]}" has to
  // follow, and the last "]}" closes the root. A depth of 2 gives L > C > C, the innermost with an
  // empty children list.
  return R"({"version": 1, "name": "L", "children": [)" + Repeat(R"({"name": "C", "children": [)", depth) +
         Repeat("]}", depth) + "]}";
}

// The argument is pasted in unquoted, so callers pass raw JSON. It lands at
// /children/0/components/0/positions, the path the expected errors start from.
std::string LineWithPositions(const std::string& positions) {
  return R"({"version": 1, "name": "L", "children": [{"name": "Hint", "components": [{"type": "LineRenderer", "positions": )" +
         positions + "}]}]}";
}

class DataLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Active().Clear();
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Scene::Active().Clear();
  }
};

TEST_F(DataLimitsTest, DeepAndLongDataIsRefusedWithFileAndPath) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // part of the one error line
  };
  // The last pair carries no comma, so this makes 1,000,001 points.
  const std::string points = "[" + Repeat("[0, 0], ", 1'000'000) + "[0, 0]]";
  const Case cases[] = {
      {"objects nested 30,000 deep", NestedLevel(30'000), "L.json: /children/0/children/0/"},
      {"objects nested past the children limit", NestedLevel(limits::kMaxChildrenDepth + 1),
       "objects nested deeper than"},
      {"a 100,000-deep array in a field", LineWithPositions(Repeat("[", 100'000) + Repeat("]", 100'000)),
       "L.json: /children/0/components/0/positions/0/0/0/.../0/0/0/0: nested deeper than"},
      {"a hint line of a million points", LineWithPositions(points),
       "L.json: /children/0/components/0/positions: a list longer than"},
      {"a number no float holds", LineWithPositions("[[1e300, 0]]"), "/children/0/components/0/positions/0"},
      {"a number no double holds", LineWithPositions("[[1e400, 0]]"), "L.json: line 1, column "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarted for each case, because the check for exactly one captured line must not see the
    // lines of earlier cases.
    Log::StartCapture();
    EXPECT_EQ(Resources::PrefabFromText(c.text, "L.json"), nullptr);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].text.find(c.expected), std::string::npos) << Log::Captured()[0].text;
  }
  // Right at the limits, a file still loads.
  EXPECT_NE(Resources::PrefabFromText(NestedLevel(limits::kMaxChildrenDepth), "L.json"), nullptr);
  // One pair less than the limit plus the closing pair makes exactly kMaxListLength points.
  EXPECT_NE(
      Resources::PrefabFromText(
          LineWithPositions("[" + Repeat("[0, 0], ", limits::kMaxListLength - 1) + "[0, 0]]"), "L.json"),
      nullptr);
}

TEST_F(DataLimitsTest, AQuotedValueIsNeverCutInsideACharacter) {
  // 39 ASCII letters, then emoji: the 40-byte cut falls inside the first one.
  const std::string label = std::string(39, 'a') + Repeat("🍎", 10);
  const std::string text = R"({"version": 1, "name": "L", "layer": ")" + label + R"("})";
  EXPECT_EQ(Resources::PrefabFromText(text, "L.json"), nullptr);
  ASSERT_EQ(Log::Captured().size(), 1u);
  const std::string& line = Log::Captured()[0].text;
  // The emoji takes four bytes in UTF-8, so only its first would fit as byte 40. The quote
  // therefore ends after 39 letters.
  EXPECT_NE(line.find(std::string(39, 'a') + "\"..."), std::string::npos) << line;
  EXPECT_EQ(DescribeJson(nlohmann::json(label)), "\"" + std::string(39, 'a') + "\"...");
}

TEST(LimitedJson, APrefsLikeObjectDropsOnlyTheMembersBeyondTheLimits) {
  const std::string deep = Repeat("[", 50'000) + Repeat("]", 50'000);
  // kMaxListLength ones and a final 1 make the list one too long. Members follow both oversized
  // values, so the parser has to find its place again after skipping each.
  const std::string text = R"({"CurLevel": 7, "Deep": )" + deep + R"(, "Long": [)" +
                           Repeat("1, ", limits::kMaxListLength) +
                           R"(1], "Fine": {"a": [1, [2]]}, "Last": "x"})";
  nlohmann::json out;
  JsonParseFault fault;
  std::vector<std::string> dropped;
  ASSERT_TRUE(ParseJsonObjectDroppingOversized(text, out, fault, dropped)) << fault.Describe();
  // Dropped members are reported by name, in the order they stand in the text.
  EXPECT_EQ(dropped, (std::vector<std::string>{"Deep", "Long"}));
  EXPECT_EQ(out, nlohmann::json::parse(R"({"CurLevel": 7, "Fine": {"a": [1, [2]]}, "Last": "x"})"));
  // The same text is refused whole where nothing may be left out.
  EXPECT_FALSE(ParseJsonWithinLimits(text, out, fault));
  // A long path is shortened in the middle: the first eight parts stay, here "Deep" and seven
  // zeros, then the last four.
  EXPECT_EQ(fault.path, "/Deep/0/0/0/0/0/0/0/.../0/0/0/0");
}

}  // namespace
