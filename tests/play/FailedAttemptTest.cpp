// Every way an attempt fails, on the first shipped level of each kind that
// teaches nothing, is answered the same way: one failed-attempt event, the
// hint hand, the failure mark still up 0.6 s later where the attempt ended
// (inside the picture, clear of the question and the bar), the kind's cue
// (or the level's own) in the player's language under it, and the hint
// button still on offer; or, for an attempt the level has a reaction to,
// the reaction's line and no mark. A lens that rests on nothing is no
// failure at all.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/App.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/core/Strings.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/draw/DrawLevelController.h"
#include "game/kinds/erase/EraseLevelController.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/levels/format/LevelFacts.h"
#include "game/levels/format/LevelFormat.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/PictureFit.h"
#include "game/tools/PlayerController.h"
#include "tests/play/ToolsBoot.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Canvas units the mark may sit off the place the attempt ended (a finger
// step and the rounding of its move).
constexpr float kPlaceSlack = 8.f / 128;

float Length(const std::vector<Vector2>& points) {
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += Vector2::Distance(points[i - 1], points[i]);
  return length;
}

// The first `length` world units of a stroke.
std::vector<Vector2> Head(const std::vector<Vector2>& points, float length) {
  std::vector<Vector2> out = {points.front()};
  for (size_t i = 1; i < points.size() && length > 0; ++i) {
    const float step = Vector2::Distance(points[i - 1], points[i]);
    const float t = std::min(1.f, length / step);
    out.push_back(points[i - 1] + (points[i] - points[i - 1]) * t);
    length -= step;
  }
  return out;
}

// Failed attempts the table adds to the checker's wrong gestures.
std::vector<CheckGesture> DrawFailures(const BaseLevelController& level, const CheckGesture& solution) {
  const auto& draw = dynamic_cast<const DrawLevelController&>(level);
  const float scale = LevelSpace::Scale(level);
  // On the path all the way, but well short of the least length that counts.
  CheckGesture shortStroke{
      .points = Head(solution.points, 0.4f * DrawLevelController::kMinLengthFactor * draw.minLength * scale),
      .what = "a stroke on the path, too short"};
  // The route there and back along the path until it is over the longest.
  CheckGesture longStroke{.points = solution.points, .what = "a stroke on the path, too long"};
  const float route = Length(solution.points);
  for (bool back = true; Length(longStroke.points) <= draw.maxLength * scale + route; back = !back) {
    std::vector<Vector2> leg = solution.points;
    if (back) std::reverse(leg.begin(), leg.end());
    longStroke.points.insert(longStroke.points.end(), leg.begin() + 1, leg.end());
  }
  return {shortStroke, longStroke};
}

std::vector<CheckGesture> EraseFailures(const BaseLevelController& level, const CheckGesture&) {
  const auto& erase = dynamic_cast<const EraseLevelController&>(level);
  if (erase.PointCount() < 2 || !erase.Point[0]) return {};
  // A little rub over the first pass point only.
  const Vector2 p = erase.Point[0]->transform()->position().xy();
  return {{.points = {p + Vector2{-0.1f, 0}, p + Vector2{0.1f, 0.05f}, p + Vector2{-0.1f, 0.1f}},
           .what = "a short rub over one pass point"}};
}

// A drag that ends about where it was picked up puts the item back: it is
// no attempt (the move kinds' own tests cover it).
bool IsDrop(const CheckGesture& drag) {
  return Vector2::Distance(drag.points.front(), drag.points.back()) * engine::Screen::kUnitsPerWorldUnit >=
         LevelMoveItemController::kMinDropDistance;
}

struct KindCase {
  const char* controller;
  // More failures than the checker's wrong gestures; may be empty.
  std::function<std::vector<CheckGesture>(const BaseLevelController&, const CheckGesture&)> more;
  // Which of the checker's wrong gestures are attempts; empty: all.
  bool (*attempt)(const CheckGesture&) = nullptr;
};

// A move kind's failures are the checker's wrong drops.
const KindCase kKinds[] = {
    {"DrawLevelController", DrawFailures},        {"EraseLevelController", EraseFailures},
    {"MoveLevelController", {}, IsDrop},          {"MultiMoveLevelController", {}, IsDrop},
    {"MoveMultiSortLevelController", {}, IsDrop},
};

class FailedAttempt : public ToolsBoot {
 protected:
  void TearDown() override {
    Strings::SetLanguage("en", false);
    engine::SetWindowSize(0, 0);
    ToolsBoot::TearDown();
  }

  // The first shipped level of the kind that is no lesson; 0 without one.
  int FirstPlainLevel(const std::string& controller) {
    for (int n = 1; n <= GameplayManager::Ins->CountLevels(200); ++n) {
      const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
      if (!prefab || prefab->rootComponentType() != controller) continue;
      GoToLevel(n);
      if (!Level()->tutorial && !Level()->hintLesson) return n;
    }
    return 0;
  }

  // The room the failure mark keeps to: the card within the space between
  // the question box and the bar.
  static Rect MarkRoom() {
    Rect room, card;
    EXPECT_TRUE(PictureFit::Ins && PictureFit::Ins->Room(room));
    EXPECT_TRUE(LevelSpace::CardWorldRect(*GameplayManager::Ins->curLevel.Get(), card));
    const float x0 = std::max(room.x, card.x), y0 = std::max(room.y, card.y);
    const float x1 = std::min(room.x + room.width, card.x + card.width);
    const float y1 = std::min(room.y + room.height, card.y + card.height);
    return {x0, y0, x1 - x0, y1 - y0};
  }

  static bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1e-3f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
  }

  static float CoverArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }

  // The cue the player should read now: the level's own, else its kind's.
  std::string ExpectedCue(const LevelKind& kind) const {
    const auto* facts = Level()->gameObject()->GetComponent<LevelFacts>();
    if (const std::string* own = facts ? facts->Cue(Strings::Language()) : nullptr) return *own;
    return Strings::Get(kind.failureCue, kind.failureCueText);
  }

  int answered = 0;  // failed attempts played so far

  // The reaction of the live level that played, or -1.
  int Reacted() const {
    const LevelReactions* reactions = Reactions::Of(*Level());
    for (size_t i = 0; reactions && i < reactions->reactions.size(); ++i)
      if (reactions->PlayedCount(i) > 0) return static_cast<int>(i);
    return -1;
  }

  // Plays `gesture` on level `number` afresh and checks what the player sees.
  void ExpectAnsweredAlike(int number, const CheckGesture& gesture) {
    GoToLevel(number);
    const LevelKind& kind = *LevelKinds::For(*Level());
    int failures = 0;
    GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
    ASSERT_TRUE(levelcheck::PlayGesture(gesture));
    // A multi-move drag that passes over the item's own target places it
    // there on the way: that is no failed attempt.
    if (const auto* multi = dynamic_cast<const MultiMoveLevelController*>(Level());
        multi && multi->placedCount() > 0) {
      EXPECT_EQ(failures, 0);
      return;
    }
    ++answered;
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(GameplayManager::Ins->IsWin);
    const GameplayUIController& screen = *GameplayUIController::Ins;
    EXPECT_TRUE(GameplayManager::Ins->HintHand->activeSelf());
    // A failure the level has a reaction to is answered by it: its line,
    // and no mark over its clip.
    if (const int reaction = Reacted(); reaction >= 0) {
      const std::string line = Reactions::LineOf(Reactions::Of(*Level())->reactions[reaction]);
      if (!line.empty()) {
        EXPECT_EQ(screen.Notice->text, line);
      }
      EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy());
      EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
      return;
    }
    levelcheck::StepFrames(36 - 2);  // 0.6 s after the lift
    EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
    ASSERT_TRUE(screen.FailMark->gameObject()->activeInHierarchy());
    EXPECT_NEAR(screen.FailMark->transform()->localScale().x, 1.f, 0.01f) << "popped up in full";

    // Where the finger lifted, moved only as far as keeps the mark inside.
    const Rect room = MarkRoom();
    const Rect mark = screen.FailMark->rectTransform()->WorldBounds();
    EXPECT_TRUE(Inside(mark, room));
    const Vector2 end = gesture.points.back();
    const Vector2 held{std::clamp(end.x, room.x + mark.width / 2, room.x + room.width - mark.width / 2),
                       std::clamp(end.y, room.y + mark.height / 2, room.y + room.height - mark.height / 2)};
    EXPECT_LE(Vector2::Distance(mark.Center(), held), kPlaceSlack)
        << "mark at " << mark.Center().x << ", " << mark.Center().y << "; lift at " << end.x << ", " << end.y;

    // Its cue beside it, whole, in the player's language.
    const engine::Text& cue = *screen.FailCue.Get();
    ASSERT_TRUE(cue.gameObject()->activeInHierarchy());
    EXPECT_EQ(cue.text, ExpectedCue(kind));
    EXPECT_FALSE(cue.text.empty());
    EXPECT_FALSE(cue.IsCut()) << cue.text;
    const Rect box = cue.transform()->parent()->gameObject()->rectTransform()->WorldBounds();
    EXPECT_TRUE(Inside(box, room));
    EXPECT_FALSE(Overlap(box, mark));

    // A moment, not for good.
    levelcheck::StepFrames(90);
    EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy());
    EXPECT_FALSE(cue.gameObject()->activeInHierarchy());
    EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
  }
};

TEST_F(FailedAttempt, EveryWrongStrokeRubAndDropIsAnsweredAlike) {
  BootToLevel(1);
  for (const KindCase& kindCase : kKinds) {
    const int number = FirstPlainLevel(kindCase.controller);
    ASSERT_GT(number, 0) << kindCase.controller;
    GoToLevel(number);
    const auto solution = LevelChecker::SolutionOf(*Level());
    ASSERT_FALSE(solution.empty());
    std::vector<CheckGesture> failures = LevelChecker::WrongGesturesOf(*Level(), solution);
    if (kindCase.attempt)
      std::erase_if(failures, [&](const CheckGesture& g) { return !kindCase.attempt(g); });
    if (kindCase.more) {
      const auto more = kindCase.more(*Level(), solution.front());
      ASSERT_FALSE(more.empty()) << kindCase.controller;
      failures.insert(failures.end(), more.begin(), more.end());
    }
    ASSERT_FALSE(failures.empty()) << kindCase.controller;
    answered = 0;
    for (const std::string language : {"en", "es"}) {
      Strings::SetLanguage(language, false);
      for (const CheckGesture& gesture : failures) {
        SCOPED_TRACE(std::string(kindCase.controller) + " level " + std::to_string(number) + " " + language +
                     ": " + gesture.what);
        ExpectAnsweredAlike(number, gesture);
      }
    }
    EXPECT_GT(answered, 0) << kindCase.controller << ": no wrong gesture is a failed attempt";
  }
}

// A wrong drop that ends the game (a move level with a game over, reversed
// or not) is answered once: the big mark in the picture with the level's
// cue whole under it, clear of the question, the bar, the buttons and the
// game over's own scene, and no small mark where the item was let go; all
// gone with the game over.
TEST_F(FailedAttempt, AGameOverShowsOneMarkWithItsCueUnderIt) {
  struct Shape {
    int width, height;
  };
  BootToLevel(1);
  // The first shipped game-over level of each way round.
  std::vector<int> levels;
  for (const bool reversed : {false, true}) {
    for (int n = 1; n <= GameplayManager::Ins->CountLevels(200); ++n) {
      const engine::Prefab* prefab = GameplayManager::Ins->LoadLevelTemplate(n);
      if (!prefab || prefab->rootComponentType() != "MoveLevelController") continue;
      GoToLevel(n);
      const auto& move = dynamic_cast<const MoveLevelController&>(*Level());
      if (move.GameOver && move.IsReverse == reversed && !Level()->tutorial && !Level()->hintLesson) {
        levels.push_back(n);
        break;
      }
    }
  }
  ASSERT_EQ(levels.size(), 2u) << "a game-over level each way round";
  for (const Shape shape : {Shape{450, 800}, Shape{576, 1280}, Shape{600, 800}}) {
    ASSERT_TRUE(engine::SetWindowSize(shape.width, shape.height));
    levelcheck::StepFrames(2);
    for (const int number : levels)
      for (const std::string language : {"en", "es"}) {
        Strings::SetLanguage(language, false);
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " level " +
                     std::to_string(number) + " " + language);
        GoToLevel(number);
        const LevelKind& kind = *LevelKinds::For(*Level());
        const std::vector<CheckGesture> wrong =
            LevelChecker::WrongGesturesOf(*Level(), LevelChecker::SolutionOf(*Level()));
        int gameOvers = 0;
        for (const CheckGesture& gesture : wrong) {
          GoToLevel(number);
          float showTime = -1;
          int64_t shownAt = 0;
          GameplayManager::Ins->Lose.Subscribe(Level(), [&](float seconds) {
            showTime = seconds;
            shownAt = engine::Time::frameCount;
          });
          Stroke(gesture.points);
          if (showTime < 0) continue;  // a reaction or a plain failure: the table's cases
          ++gameOvers;
          SCOPED_TRACE(gesture.what);
          levelcheck::StepFrames(static_cast<int>(shownAt + 36 - engine::Time::frameCount));  // 0.6 s in
          const GameplayUIController& screen = *GameplayUIController::Ins;
          ASSERT_TRUE(screen.LoseIcon->gameObject()->activeInHierarchy());
          EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy()) << "a second mark";
          EXPECT_FALSE(screen.ReactionMark->gameObject()->activeInHierarchy());
          const engine::Text& cue = *screen.FailCue.Get();
          ASSERT_TRUE(cue.gameObject()->activeInHierarchy());
          EXPECT_EQ(cue.text, ExpectedCue(kind));
          EXPECT_FALSE(cue.IsCut()) << cue.text;

          const Rect room = MarkRoom();
          const Rect mark = screen.LoseIcon->rectTransform()->WorldBounds();
          const Rect box = cue.transform()->parent()->gameObject()->rectTransform()->WorldBounds();
          EXPECT_TRUE(Inside(mark, room));
          EXPECT_TRUE(Inside(box, room));
          EXPECT_FALSE(Overlap(box, mark));
          EXPECT_LT(box.y + box.height, mark.Center().y) << "the cue under the mark";
          for (const char* path : {"Top/CommentPanel", "Bottom/ProgressBar", "Bottom/HintButton"}) {
            const engine::GameObject* other = screen.gameObject()->Find(path);
            ASSERT_NE(other, nullptr) << path;
            const Rect r = other->rectTransform()->WorldBounds();
            EXPECT_FALSE(Overlap(mark, r)) << path;
            EXPECT_FALSE(Overlap(box, r)) << path;
          }
          // The game over's own scene, the joke of the wrong answer, shows:
          // the mark and its cue cover little of each part of it.
          const std::vector<const engine::GameObject*> scene = Level()->GameOverScene();
          EXPECT_FALSE(scene.empty());
          for (const engine::GameObject* part : scene) {
            Rect r;
            if (!Payoff::AreaOf(*part, r)) continue;
            const float covered = CoverArea(mark, r) + CoverArea(box, r);
            EXPECT_LE(covered, 0.25f * r.width * r.height) << part->name << " is hidden";
          }

          // The cue lasts the game over; nothing of it outlives it.
          levelcheck::StepFrames(
              static_cast<int>(shownAt + std::ceil(showTime * 60) + 2 - engine::Time::frameCount));
          EXPECT_FALSE(screen.LoseIcon->gameObject()->activeInHierarchy());
          EXPECT_FALSE(cue.gameObject()->activeInHierarchy());
          EXPECT_FALSE(screen.FailMark->gameObject()->activeInHierarchy());
          EXPECT_TRUE(screen.HintButton->gameObject()->activeInHierarchy());
        }
        EXPECT_GT(gameOvers, 0) << "no wrong drop ends the game";
      }
  }
}

// The cues of the kinds a level file may name are written for each
// language, not left in English.
TEST_F(FailedAttempt, EveryKindHasItsCueInEveryLanguage) {
  for (const LevelFormatKind* format : LevelFormats::All()) {
    const LevelKind* kind = LevelKinds::Find(format->controller);
    ASSERT_NE(kind, nullptr) << format->name;
    ASSERT_FALSE(kind->failureCue.empty()) << kind->controller;
    std::vector<std::string> lines;
    for (const std::string& language : Strings::Languages()) {
      EXPECT_TRUE(Strings::Has(language, kind->failureCue)) << kind->failureCue << " in " << language;
      Strings::SetLanguage(language, false);
      lines.push_back(Strings::Get(kind->failureCue));
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(std::unique(lines.begin(), lines.end()), lines.end())
        << kind->failureCue << " is not translated";
  }
}

// A level's own "cue" takes the kind's place, in each language.
TEST_F(FailedAttempt, ALevelsOwnCueReplacesItsKinds) {
  std::ifstream in(engine::Resources::AssetPath("Resources/Levels/Level6.json"));
  nlohmann::json file = nlohmann::json::parse(in);
  ASSERT_EQ(file.value("version", 0), 2);
  file["level"]["cue"] = {{"en", "Almost, reach the cheese!"}, {"es", "¡Casi, llega al queso!"}};
  file["level"].erase("reactions");  // a plain failure, answered with the cue
  ServeLevel(6, file.dump());
  BootToLevel(6);
  const CheckGesture offPath =
      LevelChecker::WrongGesturesOf(*Level(), LevelChecker::SolutionOf(*Level())).front();
  for (const auto& [language, line] :
       {std::pair{"en", "Almost, reach the cheese!"}, std::pair{"es", "¡Casi, llega al queso!"}}) {
    Strings::SetLanguage(language, false);
    GoToLevel(6);
    ASSERT_TRUE(levelcheck::PlayGesture(offPath));
    EXPECT_EQ(GameplayUIController::Ins->FailCue->text, line);
  }
}

// The lens may rest anywhere on its way: a rest on nothing is no failed
// attempt, so no mark, no count towards the skip.
TEST_F(FailedAttempt, ALensRestingOnNothingIsNoFailure) {
  BootToLevel(1);
  const int number = FirstPlainLevel("ScanLevelController");
  ASSERT_GT(number, 0);
  GoToLevel(number);
  Rect card;
  ASSERT_TRUE(LevelSpace::CardWorldRect(*Level(), card));
  const LevelKind* kind = LevelKinds::For(*Level());
  ASSERT_TRUE(kind && kind->parts);
  const std::vector<CheckPart> parts = kind->parts(*Level());
  // The place on the card farthest from every find, for the lens's glass.
  Vector2 glass = card.Center();
  float farthest = -1;
  for (float u = 0.1f; u < 0.95f; u += 0.1f)
    for (float v = 0.1f; v < 0.95f; v += 0.1f) {
      const Vector2 at{card.x + card.width * u, card.y + card.height * v};
      float nearest = 1e9f;
      for (const CheckPart& part : parts)
        nearest = std::min(nearest, Vector2::Distance(at, part.world.Center()));
      if (nearest > farthest) farthest = nearest, glass = at;
    }
  ASSERT_NE(Tools().armedTool(), nullptr);
  const Vector2 finger = glass - Tools().armedTool()->PictureOffset();
  int failures = 0;
  GameplayManager::Ins->Failed.Subscribe(Level(), [&failures] { ++failures; });
  ASSERT_TRUE(levelcheck::PlayGesture({.points = {finger, finger}, .restFrames = {0, 120}}));
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(GameplayUIController::Ins->FailMark->gameObject()->activeInHierarchy());
  EXPECT_TRUE(GameplayUIController::Ins->HintButton->gameObject()->activeInHierarchy());
}

}  // namespace
