/*
 * Checks the JSON-lines scripts that drive input: text is parsed into commands, commands are
 * formatted back into text, and a player carries them out frame by frame. The parser tests work on
 * strings alone, while the playback tests push commands through the shared Input, Screen and Time
 * state, which their fixture resets around each test. Within a frame the player feeds events,
 * Input turns them into touches and keys, and then presses go to a callback. The last test closes
 * the loop by recording a playback to a file and parsing that file again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptPlayer.h"

using namespace engine;

namespace {

TEST(InputScript, ReadsEveryKindOfLineInFrameOrder) {
  const char* text =
      "\n"
      "\n"
      "{\"frame\": 3, \"press\": \"Canvas/Gameplay/NextButton\"}\r\n"
      "{\"frame\": 5, \"key\": \"F1\"}\n"
      "{\"frame\": 5, \"text\": \"12\"}\n"
      "{\"frame\": 6, \"backspace\": 2}\n"
      "{\"frame\": 7, \"focus\": \"lost\"}\n"
      "{\"frame\": 10, \"finger\": 1, \"phase\": \"down\", \"x\": 360, \"y\": 640.5}\n"
      "{\"frame\": 11, \"phase\": \"up\", \"x\": -5, \"y\": 2000}\n";
  const ScriptParse p = ParseScript(text, "play.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.commands.size(), 7u);
  using K = ScriptCommand::Kind;
  const ScriptCommand& press = p.commands[0];
  EXPECT_EQ(press.kind, K::Press);
  EXPECT_EQ(press.value, "Canvas/Gameplay/NextButton");
  EXPECT_EQ(press.line, 3);
  EXPECT_EQ(p.commands[1].kind, K::Key);
  EXPECT_EQ(p.commands[2].kind, K::Text);  // same frame: file order kept
  // For a backspace line the number lands in count, not in value.
  EXPECT_EQ(p.commands[3].count, 2);
  EXPECT_EQ(p.commands[4].kind, K::FocusLost);
  const ScriptCommand& down = p.commands[5];
  EXPECT_EQ(down.kind, K::Touch);
  EXPECT_EQ(down.phase, TouchEvent::Kind::Down);
  EXPECT_EQ(down.finger, 1);
  EXPECT_EQ(down.canvasPosition, Vector2(360, 640.5f));
  // Off the canvas is allowed (letterbox bars); finger defaults to 0.
  EXPECT_EQ(p.commands[6].canvasPosition, Vector2(-5, 2000));
  EXPECT_EQ(p.commands[6].finger, 0);
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
  struct Case {
    std::string badLine;
    // A fragment looked for anywhere in the error, so limits that follow words such as "must be 1
    // to" are not pinned here.
    std::string message;
  };
  // Some faults share a message: an empty press path and a numeric wait both ask for a non-empty
  // string. In the last row 200,000 nested brackets must come back as an ordinary error, with the
  // long path to the fault shortened in the middle.
  const Case cases[] = {
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": 1", "not JSON"},
      {"[1, 2]", "expected a JSON object"},
      {"{\"phase\": \"down\", \"x\": 1, \"y\": 1}", "missing \"frame\""},
      {"{\"frame\": 0, \"key\": \"F1\"}", "\"frame\" must be 1 to"},
      {"{\"frame\": 2.5, \"key\": \"F1\"}", "whole number"},
      {"{\"frame\": \"2\", \"key\": \"F1\"}", "whole number"},
      {"{\"frame\": 2, \"phase\": \"tap\", \"x\": 1, \"y\": 1}", "unknown phase \"tap\""},
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": 1}", "needs \"y\""},
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": \"1\", \"y\": 1}", "\"x\" must be a number"},
      {"{\"frame\": 2, \"phase\": \"down\", \"finger\": -1, \"x\": 1, \"y\": 1}", "\"finger\" must be 0 to"},
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": 1, \"y\": 1, \"fingr\": 0}", "unknown key \"fingr\""},
      {"{\"frame\": 2}", "nothing to do"},
      {"{\"frame\": 2, \"press\": \"A\", \"key\": \"F1\"}", "one thing"},
      {"{\"frame\": 2, \"press\": \"\"}", "non-empty string"},
      {"{\"frame\": 2, \"wait\": 3}", "non-empty string"},
      {"{\"frame\": 2, \"key\": \"F1\", \"x\": 3}", "belongs to a touch line"},
      {"{\"frame\": 2, \"backspace\": 0}", "\"backspace\" must be 1 to"},
      {"{\"frame\": 2, \"focus\": \"gained\"}", "can only be \"lost\""},
      {"{\"frame\": 2, \"key\": \"F99\"}", "unknown key name \"F99\""},
      {"{\"frame\": 2, \"key\": \"Esc ape\"}", "unknown key name"},
      // Faults of the JSON itself, not only of its syntax.
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": 1e400, \"y\": 1}", "number overflow parsing '1e400'"},
      {"{\"frame\": 2, \"phase\": \"down\", \"x\": 1e300, \"y\": 1}", "\"x\" must be a number within"},
      {"{\"frame\": 2, \"key\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}",
       "/key/0/0/0/0/0/0/0/.../0/0/0/0: nested deeper than"},
  };
  for (const Case& c : cases) {
    const std::string text =
        "{\"frame\": 1, \"key\": \"F1\"}\n\n" + c.badLine + "\n{\"frame\": 9, \"key\": \"F2\"}\n";
    const ScriptParse p = ParseScript(text, "bad.jsonl");
    EXPECT_FALSE(p.ok()) << c.badLine;
    EXPECT_EQ(p.errorLine, 3) << c.badLine;
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    EXPECT_EQ(p.error.rfind("bad.jsonl:3: ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find(c.message), std::string::npos) << c.badLine << " -> " << p.error;
    EXPECT_TRUE(p.commands.empty());
  }
}

// A line whose frame comes before the one above it is an error naming both
// lines, not moved into place.
TEST(InputScript, FramesOutOfOrderNameTheirLines) {
  const ScriptParse p = ParseScript(
      "{\"frame\": 1, \"key\": \"F1\"}\n{\"frame\": 9, \"key\": \"F1\"}\n\n{\"frame\": 4, \"key\": \"F1\"}\n",
      "play.jsonl");
  EXPECT_FALSE(p.ok());
  EXPECT_EQ(p.errorLine, 4);
  EXPECT_EQ(p.error, "play.jsonl:4: frame 4 comes before frame 9 of line 2; lines must be in frame order");
}

// Formats hand-built commands and parses the result. The quotes in the press path and the
// four-byte UTF-8 character in the text have to survive JSON escaping. Kinds without a repeat
// count carry 1 here because that is what the parser must give back for them.
TEST(InputScript, WrittenLinesReadBackTheSame) {
  std::vector<ScriptCommand> commands(6);
  commands[0] = {4, ScriptCommand::Kind::Touch, TouchEvent::Kind::Move, 2, {12.345f, 640}, "", 1, 0};
  commands[1] = {5, ScriptCommand::Kind::Press, {}, 0, {}, "Canvas/Play \"big\"", 1, 0};
  commands[2] = {6, ScriptCommand::Kind::Key, {}, 0, {}, "F1", 1, 0};
  commands[3] = {7, ScriptCommand::Kind::Text, {}, 0, {}, "7\xF0\x9F\x8D\x8E", 1, 0};
  commands[4] = {8, ScriptCommand::Kind::Backspace, {}, 0, {}, "", 3, 0};
  commands[5] = {9, ScriptCommand::Kind::FocusLost, {}, 0, {}, "", 1, 0};
  std::string text;
  for (const ScriptCommand& c : commands) text += FormatScriptLine(c) + "\n";
  // Coordinates are written with at most two decimals, so 12.345 becomes 12.35, and a whole 640
  // gets no decimal point.
  EXPECT_NE(text.find("{\"frame\":4,\"finger\":2,\"phase\":\"move\",\"x\":12.35,\"y\":640}"),
            std::string::npos)
      << text;

  const ScriptParse p = ParseScript(text, "round.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.commands.size(), commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(p.commands[i].frame, commands[i].frame);
    EXPECT_EQ(p.commands[i].kind, commands[i].kind);
    EXPECT_EQ(p.commands[i].value, commands[i].value);
    EXPECT_EQ(p.commands[i].count, commands[i].count);
  }
  // Compared with the rounded value, since the third decimal of the original 12.345 is lost in
  // writing.
  EXPECT_EQ(p.commands[0].canvasPosition, Vector2(12.35f, 640));
}

// Input, Screen, Log and Time are global, so whatever one test leaves in them would be seen by the
// next. The frame counter is put back to 0 because Run sets it directly.
class ScriptPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Clear();
    Screen::SetSize(720, 1280);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Input::Clear();
    Time::frameCount = 0;
  }
  // Runs frames 1..n the way the run does: feed, input update, presses.
  template <class Fn>
  void Run(ScriptPlayer& player, int frames, Fn eachFrame) {
    // Frames start at 1, the lowest number a script line may carry. Feeding comes before the input
    // update so that a touch scripted for frame 2 is already Began in frame 2, and the callback
    // comes last so that it sees the finished frame.
    for (int f = 1; f <= frames; ++f) {
      Time::frameCount = f;
      player.Feed(f);
      Input::Update();
      player.RunPresses(f);
      eachFrame(f);
    }
  }
};

TEST_F(ScriptPlayback, TouchesFromAScriptReachInputWithTheirPhasesAndFocusLossCancels) {
  // The scale is 450 / 720 = 0.625, so canvas point (360, 640) becomes pixel (225, 400).
  Screen::SetSize(450, 800);  // a window: canvas units are scaled to pixels
  const ScriptParse p = ParseScript(
      "{\"frame\": 2, \"phase\": \"down\", \"x\": 360, \"y\": 640}\n"
      "{\"frame\": 3, \"phase\": \"move\", \"x\": 400, \"y\": 640}\n"
      "{\"frame\": 5, \"focus\": \"lost\"}\n"
      "{\"frame\": 7, \"phase\": \"down\", \"finger\": 1, \"x\": 0, \"y\": 0}\n"
      "{\"frame\": 8, \"phase\": \"up\", \"finger\": 1, \"x\": 0, \"y\": 0}\n",
      "s.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  ScriptPlayer player(p.commands);
  std::vector<std::string> seen;
  Run(player, 9, [&](int f) {
    // Frames without a touch add nothing, so the gaps in the expected list at 1, 6 and 9 are
    // checked too.
    if (Input::touchCount() == 0) return;
    const Touch t = Input::GetTouch(0);
    // Indexed by the numeric value of the phase, so the names must stay in the order of the
    // TouchPhase enumerators.
    static const char* const kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    seen.push_back(std::to_string(f) + ":" + std::to_string(t.fingerId) + kNames[static_cast<int>(t.phase)]);
    if (f == 2) {
      EXPECT_EQ(t.position, Vector2(225, 400));  // the middle of a 450x800 window
    }
  });
  // Frame 4 has no line, so the finger still held down reads as Stationary. Losing focus at frame
  // 5 ends it as Canceled without any up line.
  EXPECT_EQ(seen, (std::vector<std::string>{"2:0Began", "3:0Moved", "4:0Stationary", "5:0Canceled",
                                            "7:1Began", "8:1Ended"}));
  EXPECT_TRUE(player.done());
}

TEST_F(ScriptPlayback, PressesGoToTheHandlerAndMissesAreCounted) {
  const ScriptParse p = ParseScript(
      "{\"frame\": 1, \"press\": \"Canvas/Play\"}\n{\"frame\": 2, \"press\": \"Canvas/Nope\"}\n", "s.jsonl");
  ASSERT_TRUE(p.ok());
  std::vector<std::string> pressed;
  ScriptPlayer player(p.commands, [&](const std::string& path) {
    pressed.push_back(path);
    // Returning false tells the player that nothing was pressed, which is what failedPresses
    // counts.
    return path == "Canvas/Play";
  });
  Run(player, 2, [](int) {});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Canvas/Play", "Canvas/Nope"}));
  EXPECT_EQ(player.failedPresses(), 1);
}

// A wait holds every later line, presses included, until its object is on
// screen; the frames after it count from there.
TEST_F(ScriptPlayback, AWaitHoldsTheRestUntilItsObjectIsOnScreen) {
  const ScriptParse p = ParseScript(
      "{\"frame\": 2, \"wait\": \"Canvas/Play\"}\n"
      "{\"frame\": 2, \"press\": \"Canvas/Play\"}\n"
      "{\"frame\": 4, \"phase\": \"down\", \"x\": 10, \"y\": 10}\n"
      "{\"frame\": 6, \"wait\": \"Canvas/Never\"}\n"
      "{\"frame\": 6, \"key\": \"F1\"}\n",
      "s.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  std::vector<std::string> events;
  ScriptPlayer player(
      p.commands,
      [&](const std::string& path) {
        events.push_back(std::to_string(Time::frameCount) + ":press " + path);
        return true;
      },
      [](const std::string& path) { return path == "Canvas/Play" && Time::frameCount >= 5; });
  Run(player, 20, [&](int f) {
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
      events.push_back(std::to_string(f) + ":touch");
    if (Input::GetKeyDown("F1")) events.push_back(std::to_string(f) + ":F1");
  });
  // The first wait is due at frame 2 but met at 5, which shifts what follows by 3: the press of
  // frame 2 runs at 5 and the touch of frame 4 at 7. The second wait starts at 6 + 3 = 9 and is
  // never met, so F1 does not arrive within the 20 frames.
  EXPECT_EQ(events, (std::vector<std::string>{"5:press Canvas/Play", "7:touch"}));
  EXPECT_EQ(player.waitingFor(), "Canvas/Never");
  EXPECT_FALSE(player.done());
  EXPECT_EQ(FormatScriptLine(p.commands[0]), R"({"frame":2,"wait":"Canvas/Play"})");
}

TEST_F(ScriptPlayback, ARecordingReplaysToTheSameInput) {
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("tr_record_" + std::to_string(getpid()) + ".jsonl"))
          .string();
  const ScriptParse original = ParseScript(
      "{\"frame\": 1, \"phase\": \"down\", \"x\": 100, \"y\": 200}\n"
      "{\"frame\": 2, \"phase\": \"move\", \"x\": 150.5, \"y\": 250}\n"
      "{\"frame\": 2, \"key\": \"F1\"}\n"
      "{\"frame\": 3, \"press\": \"Canvas/Play\"}\n"
      "{\"frame\": 4, \"phase\": \"up\", \"x\": 150.5, \"y\": 250}\n"
      "{\"frame\": 4, \"text\": \"42\"}\n",
      "s.jsonl");
  ASSERT_TRUE(original.ok());
  std::string firstRun;
  {
    // Declared before the player, so it is destroyed after it and the reference held by onPress
    // stays valid. Both are gone at the end of the block, before the file is read.
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(file, error)) << error;
    ScriptPlayer player(original.commands, [](const std::string&) { return true; });
    // Presses go to the handler rather than through Input, so they are handed to the recorder
    // here. The other five lines it picks up without help from the test, which makes six.
    player.onPress = [&recorder](const ScriptCommand& c) { recorder.Write(c); };
    Run(player, 5, [](int) {});
    EXPECT_EQ(recorder.linesWritten(), 6);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  firstRun = text.str();
  const ScriptParse replay = ParseScript(firstRun, file);
  ASSERT_TRUE(replay.ok()) << replay.error;
  ASSERT_EQ(replay.commands.size(), original.commands.size());
  for (size_t i = 0; i < replay.commands.size(); ++i) {
    // Comparing formatted lines covers every written field and also the order of lines that share
    // a frame, such as the move and the key of frame 2.
    EXPECT_EQ(FormatScriptLine(replay.commands[i]), FormatScriptLine(original.commands[i])) << i;
  }
  std::filesystem::remove(file);

  std::string error;
  InputRecorder recorder;
  // A folder that does not exist makes Start return false and fill in the error text.
  EXPECT_FALSE(recorder.Start("/nonexistent-folder/x.jsonl", error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
