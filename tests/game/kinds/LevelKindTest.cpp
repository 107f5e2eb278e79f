// A kind that exists only in this test plugs into the real game: its own
// controller, tool and checker hooks, one registration, and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/kinds/LevelKind.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/tools/PlayerController.h"
#include "game/tools/TouchTool.h"
#include "tests/play/ToolsBoot.h"

namespace {

// What the tap tool measured: the resting frames before the lift.
struct TapVerdict {
  static constexpr const char* kName = "tap";
  int rests = 0;
};

// Solved by a tap-and-rest of at least `need` resting frames; the tool
// counts the rests and reports them at the lift.
class TapLevelController : public BaseLevelController {
 public:
  int need = 3;
  void OnLevelStart() override {}
  void OnUseHint() override {}
  void OnLevelEnd() override {}
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override {
    const TapVerdict* tap = verdict.As<TapVerdict>(*this);
    if (!tap) return;
    const bool solved = tap->rests >= need;
    if (solved) OnLevelEnd();
    if (afterCheck) afterCheck(solved);
  }
  float GetNumFillBar(const Verdict& verdict) override {
    const TapVerdict* tap = verdict.As<TapVerdict>(*this);
    return tap ? static_cast<float>(tap->rests) / static_cast<float>(need) : 0.f;
  }
  void Fields(engine::FieldVisitor& v) override {
    BaseLevelController::Fields(v);
    v.Field("need", need);
  }
};

struct TapTool : TouchTool {
  static inline int landings = 0, cancels = 0;
  int rests = 0;
  bool Arm(PlayerController&, BaseLevelController&) override { return true; }
  bool Landing(PlayerController&, engine::Vector2) override {
    ++landings;
    return true;
  }
  void Move(PlayerController&, engine::Vector2) override { rests = 0; }
  void Rest(PlayerController&, engine::Vector2) override { ++rests; }
  void Lift(PlayerController& tools, engine::Vector2) override {
    tools.SendCheckWin(TapVerdict{.rests = rests});
  }
  void Cancel(PlayerController&) override { ++cancels; }
};

const bool kRegistered = engine::RegisterComponent<TapLevelController>("TapLevelController");
const bool kKind = LevelKinds::Register({
    .controller = "TapLevelController",
    .name = "Tap",
    .makeTool = [] { return std::make_unique<TapTool>(); },
    .background = "Scan",
    .validate =
        [](LevelCheck& check) {
          if (static_cast<const TapLevelController&>(check.level).need < 1)
            check.Problem("need must be 1 or more");
        },
    .defaultSolution =
        [](const BaseLevelController&) {
          return std::vector<CheckGesture>{{.points = {{0, 0}}, .restFrames = {5}, .what = "a long rest"}};
        },
    .wrongGestures =
        [](const BaseLevelController&, const std::vector<CheckGesture>&) {
          return std::vector<CheckGesture>{{.points = {{0, 0}, {0.5f, 0}}, .what = "a tap without a rest"}};
        },
});

std::string TapLevel(int need) {
  return R"({"version": 1, "name": "Tap", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "TapLevelController", "levelComment": "Hold!", "need": )" +
         std::to_string(need) + "}]}";
}

using LevelKindPlay = ToolsBoot;

TEST_F(LevelKindPlay, ARegisteredKindIsPlayedWithItsToolAndCheckedByItsHooks) {
  ServeLevel(901, TapLevel(3));
  ServeLevel(902, TapLevel(0));
  ServeLevel(903, TapLevel(99));
  BootToLevel(901);
  ASSERT_NE(dynamic_cast<TapTool*>(Tools().armedTool()), nullptr);
  TapTool::landings = 0;
  Down({0, 0});
  Step(4);  // four resting frames
  Up({0, 0});
  EXPECT_EQ(TapTool::landings, 1);
  EXPECT_TRUE(IsWin());

  // The test levels' questions in the second language, which the checker asks for.
  Strings::LoadFromText(
      R"({"en": {}, "es": {"level.901.question": "¿?", "level.902.question": "¿?", "level.903.question": "¿?"}})",
      "test strings");
  std::ostringstream out;
  EXPECT_EQ(LevelChecker::CheckLevels({901}, out), 0) << out.str();
  EXPECT_NE(out.str().find("level 901 (tap): ok"), std::string::npos) << out.str();
  std::ostringstream bad;
  EXPECT_EQ(LevelChecker::CheckLevels({902, 903}, bad), 1);
  // need 0: its validation says so, and the tap without a rest would win.
  EXPECT_NE(bad.str().find("level 902 (tap): FAILED: need must be 1 or more"), std::string::npos)
      << bad.str();
  // need 99: the kind's own solution does not win.
  EXPECT_NE(bad.str().find("level 903 (tap): FAILED: at 9:16 (225x400): the solution does not win"),
            std::string::npos)
      << bad.str();
}

}  // namespace
