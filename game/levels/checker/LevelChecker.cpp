#include "game/levels/checker/LevelChecker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticle.h"
#include "game/core/BaseLevelController.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/kinds/LevelKind.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSolution.h"
#include "game/levels/checker/GesturePlayer.h"
#include "game/levels/checker/LevelValidation.h"
#include "game/levels/format/LevelFacts.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/sound/SoundManager.h"
#include "game/tools/PlayerController.h"

namespace {

using levelcheck::StepFrames;

constexpr int kMaxBootFrames = 60 * 12;
constexpr int kMostLevels = 10000;
constexpr int kSettleFrames = 2;
// The reveal is watched this long at most after the win (a solve animation
// that never ends is the animation's own problem).
constexpr int kMostRevealFrames = 60 * 6;

// "draw", "erase": the kind as the result lines name it.
std::string KindName(const BaseLevelController& level) {
  const LevelKind* kind = LevelKinds::For(level);
  std::string name = kind ? kind->name : std::string(level.TypeName());
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Boots the main scene (when nothing runs yet) and plays through the loading
// screen until the gameplay screen is up. Progress and analytics go to a
// throw-away folder: checking must never move a player's own progress.
class Session {
 public:
  bool Start(std::ostream& out) {
    // Levels are played back to back: no new ads come while checking.
    engine::AdNetworkSettings quiet = ads_;
    quiet.mode = engine::AdMode::NoFill;
    engine::AdNetwork::Configure(quiet);
    if (!GameplayManager::Ins) {
      std::string error;
      folder_ = engine::MakePrivateTempFolder("touchriddles-check-", error);
      if (folder_.empty()) out << "progress is kept in memory only: " << error << "\n";
      engine::Prefs::Open(folder_);
      engine::Analytics::SetFolder("");
      if (!engine::Scene::Active().Load("Game")) {
        out << "the main scene \"Game\" could not be loaded\n";
        return false;
      }
    }
    for (int i = 0; i < kMaxBootFrames; ++i) {
      if (GameplayUIController::Ins && !GameplayUIController::IsAnimRuning && GameplayManager::Ins &&
          GameplayManager::Ins->curLevel && PlayerController::Ins)
        return true;
      StepFrames(1);
    }
    out << "the gameplay screen did not come up\n";
    return false;
  }
  // The ad network gets its own settings back: a game that goes on after a
  // check (a test, a developer run) shows ads again.
  ~Session() {
    engine::AdNetwork::Configure(ads_);
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::string folder_;
  engine::AdNetworkSettings ads_ = engine::AdNetwork::Settings();  // put back at the end
};

// After a win the game schedules its rate prompt and holds its buttons for
// the win presentation; the checker moves straight on, so it takes both back.
void SkipWinPresentation() {
  if (GameplayManager::Ins) GameplayManager::Ins->CancelRatePrompt();
  if (GameplayUIController::Ins) GameplayUIController::Ins->EndWinPresentation();
}

// Creates level n afresh and lets it settle; nullptr when it did not load.
BaseLevelController* Fresh(GameplayManager& manager, int n) {
  SkipWinPresentation();
  manager.GoToLevel(n);
  StepFrames(kSettleFrames);
  BaseLevelController* level = manager.curLevel.Get();
  return level && manager.curLevelIndex == n ? level : nullptr;
}

// The gestures that solve the level: those its file stores, else the ones
// its kind makes from the level's own data.
std::vector<CheckGesture> StoredOrKindSolution(const BaseLevelController& level, const LevelKind* kind) {
  std::vector<CheckGesture> gestures;
  if (const auto* stored = level.gameObject()->GetComponent<LevelSolution>()) {
    for (size_t s = 0; s < stored->solution.size(); ++s)
      gestures.push_back({.points = stored->ToWorld(stored->solution[s]),
                          .restFrames = s < stored->rest.size() ? stored->rest[s] : std::vector<int>{},
                          .what = "solution gesture " + std::to_string(s)});
  }
  if (gestures.empty() && kind && kind->defaultSolution) gestures = kind->defaultSolution(level);
  return gestures;
}

std::vector<CheckGesture> WrongOf(const BaseLevelController& level, const LevelKind* kind,
                                  const std::vector<CheckGesture>& solution) {
  std::vector<CheckGesture> gestures;
  if (const auto* stored = level.gameObject()->GetComponent<LevelSolution>())
    for (size_t w = 0; w < stored->wrong.size(); ++w)
      gestures.push_back(
          {.points = stored->ToWorld(stored->wrong[w]),
           .restFrames = w < stored->wrongRest.size() ? stored->wrongRest[w] : std::vector<int>{},
           .what = "wrong gesture " + std::to_string(w)});
  // The kind's own near misses come after the level's: a level that lists
  // its likely wrong answers is still held to the kind's near misses.
  if (kind && kind->wrongGestures)
    for (CheckGesture& g : kind->wrongGestures(level, solution)) gestures.push_back(std::move(g));
  return gestures;
}

engine::Rect BoundsOf(const engine::Quad& q) {
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const engine::Vector2& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// From the win until the solve animation and the bursts are over, frame by
// frame: the win mark and every burst of the gameplay screen must keep clear
// of the level's payoff objects. The first cover found is the problem line.
void WatchReveal(GameplayManager& manager, LevelCheck& check) {
  GameplayUIController* ui = GameplayUIController::Ins;
  const BaseLevelController* level = manager.curLevel.Get();
  if (!ui || !level || Payoff::Names(*level).empty()) return;
  // Watching runs the frames in which the game would open its rate prompt;
  // the checker skips it as it does the rest of the win presentation.
  engine::CancelInvoke(&manager, "OpenRate");
  std::vector<engine::UIParticle*> bursts;
  if (engine::UIParticle* win = ui->WinEffect.Get()) bursts.push_back(win);
  for (const auto& emoji : ui->EmojiEffect)
    if (engine::UIParticle* e = emoji.Get()) bursts.push_back(e);
  // A thousandth of a canvas unit: touching edges do not cover.
  const float slack = 1e-3f / engine::Screen::kUnitsPerWorldUnit;
  for (int frame = 0; frame < kMostRevealFrames; ++frame) {
    level = manager.curLevel.Get();
    if (!level || !manager.IsWin) return;
    for (const engine::GameObject* object : Payoff::Objects(*level)) {
      engine::Rect payoff;
      if (!Payoff::DrawnBounds(*object, payoff)) continue;
      const std::string name = "payoff \"" + object->name + "\"";
      const engine::Image* mark = ui->CheckIcon.Get();
      if (mark && mark->gameObject()->activeInHierarchy() &&
          Payoff::Overlap(mark->rectTransform()->WorldBounds(), payoff, slack))
        return check.Problem("the win mark covers " + name + " " + std::to_string(frame) +
                             " frames after the win");
      for (const engine::UIParticle* burst : bursts)
        for (const engine::Quad& q : burst->DrawnQuads())
          if (Payoff::Overlap(BoundsOf(q), payoff, slack))
            return check.Problem("the burst \"" + burst->gameObject()->name + "\" covers " + name + " " +
                                 std::to_string(frame) + " frames after the win");
    }
    bool alive = false;
    for (const engine::UIParticle* burst : bursts) alive = alive || burst->IsAlive();
    if (frame > 0 && !alive && !ui->RevealPlaying()) return;
    StepFrames(1);
  }
}

// Plays each reaction's wrong attempt on a fresh copy of level n (the
// kind's gesture for it) and requires the reaction to run and the level to
// stay unsolved.
void PlayReactions(GameplayManager& manager, int n, LevelCheck& check) {
  const BaseLevelController* first = manager.curLevel.Get();
  const LevelReactions* listed = first ? Reactions::Of(*first) : nullptr;
  const size_t count = listed ? listed->reactions.size() : 0;
  if (count == 0) return;
  const LevelKind* kind = LevelKinds::For(*first);
  if (!kind || !kind->reactionGesture)
    return check.Problem("the " + (kind ? kind->name : std::string("unknown")) +
                         " kind has no reactions yet, but the level lists " + std::to_string(count));
  for (size_t i = 0; i < count; ++i) {
    BaseLevelController* level = Fresh(manager, n);
    if (!level) return check.Problem("it could not be loaded again");
    const Reaction r = Reactions::Of(*level)->reactions[i];
    const std::string what = "reaction " + std::to_string(i) + " (\"" + r.play + "\")";
    std::string problem;
    std::optional<CheckGesture> attempt = kind->reactionGesture(*level, r, problem);
    if (!attempt) return check.Problem(what + ": " + (problem.empty() ? "no attempt to play" : problem));
    if (attempt->what.empty()) attempt->what = what;
    levelcheck::PlayGesture(*attempt);
    level = manager.curLevel.Get();
    if (manager.IsWin) return check.Problem(what + ": " + attempt->what + " wins the level");
    if (!level || Reactions::Of(*level) == nullptr || Reactions::Of(*level)->PlayedCount(i) == 0)
      return check.Problem(what + ": " + attempt->what + " did not make it play");
  }
}

// Plays every wrong gesture on a fresh copy of level n (none may win), then
// the solution on a fresh copy (it must), then each other solution on a
// fresh copy (each must). Problem lines go to check.
void Play(GameplayManager& manager, int n, const std::vector<CheckGesture>& solution,
          const std::vector<CheckGesture>& wrong, const std::vector<CheckGesture>& others,
          LevelCheck& check) {
  PlayReactions(manager, n, check);
  if (!check.problems.empty()) return;
  for (const CheckGesture& gesture : wrong) {
    if (!Fresh(manager, n)) return check.Problem("it could not be loaded again");
    levelcheck::PlayGesture(gesture);
    if (manager.curLevelIndex != n)
      return check.Problem(gesture.what + " pressed a button that left the level");
    if (manager.IsWin)
      return check.Problem(gesture.what + " from " + levelcheck::Fmt(gesture.points.front()) +
                           " wins the level");
  }
  if (!Fresh(manager, n)) return check.Problem("it could not be loaded again");
  for (const CheckGesture& gesture : solution) {
    if (manager.IsWin) break;
    if (!levelcheck::PlayGesture(gesture))
      return check.Problem(gesture.what + " lands on a button at " + levelcheck::Fmt(gesture.points.front()));
    if (manager.curLevelIndex != n)
      return check.Problem(gesture.what + " pressed a button that left the level");
  }
  if (!manager.IsWin) return check.Problem("the solution does not win");
  WatchReveal(manager, check);
  if (!check.problems.empty()) return;

  for (const CheckGesture& gesture : others) {
    if (!Fresh(manager, n)) return check.Problem("it could not be loaded again");
    if (!levelcheck::PlayGesture(gesture))
      return check.Problem(gesture.what + " lands on a button at " + levelcheck::Fmt(gesture.points.front()));
    if (!manager.IsWin)
      check.Problem(gesture.what + " from " + levelcheck::Fmt(gesture.points.front()) + " does not win");
  }
}

// Checks level n at every shape in turn: the data once, at the first shape;
// then at each shape where the picture and its parts show, the wrong
// gestures and the solutions, all made afresh from the level as it is laid
// out there. The first shape with a problem ends the check, and its lines
// name it. Problem lines go to result.
void CheckOne(GameplayManager& manager, int n, LevelCheck& result) {
  for (size_t i = 0; i < std::size(LevelChecker::kShapes); ++i) {
    const LevelChecker::Shape& shape = LevelChecker::kShapes[i];
    engine::SetWindowSize(shape.width, shape.height);
    BaseLevelController* level = Fresh(manager, n);
    if (!level) return result.Problem("it could not be loaded at " + LevelChecker::ShapeName(shape));
    LevelCheck check{*level, n, {}};
    const LevelKind* kind = LevelKinds::For(*level);
    // Copied before anything is played: playing runs frames and recreates
    // the level, and nothing of it may be held across that.
    const std::vector<CheckGesture> solution = StoredOrKindSolution(*level, kind);
    if (i == 0) {
      levelcheck::ValidateCommon(check, kind, solution);
      std::vector<std::string> missing;
      Payoff::Objects(*level, &missing);
      for (const std::string& name : missing)
        check.Problem("payoff \"" + name + "\" is no object of the level");
      if (const LevelReactions* listed = Reactions::Of(*level))
        for (size_t r = 0; r < listed->reactions.size(); ++r) {
          const Reaction& reaction = listed->reactions[r];
          const std::string what = "reaction " + std::to_string(r) + ": ";
          bool clip = false;
          for (const auto* anim : level->gameObject()->GetComponentsInChildren<engine::CharacterAnimation>())
            clip = clip || anim->HasAnimation(reaction.play);
          if (!clip) check.Problem(what + "no animation \"" + reaction.play + "\" to play");
          if (!reaction.sound.empty() && !SoundManager::IsSoundName(reaction.sound))
            check.Problem(what + "\"" + reaction.sound + "\" is no sound");
          if (!reaction.text.empty() && Reactions::LineOf(reaction).empty())
            check.Problem(what + "its text has no English line");
        }
      if (kind && kind->validate) kind->validate(check);
      if (!check.problems.empty()) {
        for (std::string& p : check.problems) result.Problem(std::move(p));
        return;
      }
    }
    levelcheck::ValidatePlacement(check, kind);
    if (check.problems.empty()) {
      const std::vector<CheckGesture> wrong = WrongOf(*level, kind, solution);
      const std::vector<CheckGesture> others =
          kind && kind->otherSolutions ? kind->otherSolutions(*level) : std::vector<CheckGesture>{};
      Play(manager, n, solution, wrong, others, check);
    }
    if (!check.problems.empty()) {
      for (const std::string& p : check.problems)
        result.Problem("at " + LevelChecker::ShapeName(shape) + ": " + p);
      return;
    }
  }
}

// What a finished riddle has besides a working solution: the line on why it
// is fun, the objects its reveal is about, an answer to a wrong attempt.
std::vector<std::string> Unfinished(const BaseLevelController& level) {
  std::vector<std::string> lacks;
  const auto* facts = level.gameObject()->GetComponent<LevelFacts>();
  if (!facts || facts->idea.empty()) lacks.push_back("it has no \"idea\" (why the riddle is fun)");
  if (Payoff::Names(level).empty()) lacks.push_back("it names no payoff objects");
  const LevelReactions* reactions = Reactions::Of(level);
  if (!reactions || reactions->reactions.empty())
    lacks.push_back("it answers no wrong attempt with a reaction");
  return lacks;
}

// How many levels of each kind, and of each of its variants, a set shows.
class KindTally {
 public:
  void Add(const BaseLevelController& level) {
    const LevelKind* kind = LevelKinds::For(level);
    if (!kind) return;
    ++levels_[kind];
    if (kind->variantsOf)
      for (const std::string& v : kind->variantsOf(level)) ++variants_[{kind, v}];
  }
  // One line per kind, in registration order: "move 13 (plain 4, reversed 2)".
  std::string Summary() const {
    std::map<std::string, std::string> byName;  // kinds sharing a name share a line
    std::vector<std::string> order;
    for (const LevelKind* kind : LevelKinds::All()) {
      std::string lower = kind->name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (!byName.count(lower)) order.push_back(lower);
      std::string& line = byName[lower];
      if (kind->variants.empty()) {
        line += (line.empty() ? "" : ", ") + std::to_string(Count(kind));
        continue;
      }
      for (const std::string& v : kind->variants)
        line += (line.empty() ? "" : ", ") + v + " " + std::to_string(Count(kind, v));
    }
    std::string out = "kinds:";
    for (size_t i = 0; i < order.size(); ++i) out += (i ? "; " : " ") + order[i] + " " + byName[order[i]];
    return out;
  }
  // A kind or variant shown fewer than `least` times, one line each.
  std::vector<std::string> Missing(int least) const {
    std::vector<std::string> lines;
    for (const LevelKind* kind : LevelKinds::All()) {
      if (kind->variants.empty() && Count(kind) < least)
        lines.push_back("the " + kind->controller + " kind is in " + std::to_string(Count(kind)) +
                        " levels, fewer than " + std::to_string(least));
      for (const std::string& v : kind->variants)
        if (Count(kind, v) < least)
          lines.push_back("the " + kind->controller + " variant \"" + v + "\" is in " +
                          std::to_string(Count(kind, v)) + " levels, fewer than " + std::to_string(least));
    }
    return lines;
  }

 private:
  int Count(const LevelKind* kind) const {
    const auto it = levels_.find(kind);
    return it == levels_.end() ? 0 : it->second;
  }
  int Count(const LevelKind* kind, const std::string& v) const {
    const auto it = variants_.find({kind, v});
    return it == variants_.end() ? 0 : it->second;
  }
  std::map<const LevelKind*, int> levels_;
  std::map<std::pair<const LevelKind*, std::string>, int> variants_;
};

// Puts the window back as it was before the check.
class WindowKeeper {
 public:
  WindowKeeper() : width_(engine::Screen::width), height_(engine::Screen::height) {}
  ~WindowKeeper() { engine::SetWindowSize(width_, height_); }

 private:
  int width_, height_;
};

}  // namespace

std::string LevelChecker::ShapeName(const Shape& shape) {
  return std::string(shape.name) + " (" + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
         ")";
}

std::vector<CheckGesture> LevelChecker::SolutionOf(const BaseLevelController& level) {
  return StoredOrKindSolution(level, LevelKinds::For(level));
}

std::vector<CheckGesture> LevelChecker::WrongGesturesOf(const BaseLevelController& level,
                                                        const std::vector<CheckGesture>& solution) {
  return WrongOf(level, LevelKinds::For(level), solution);
}

int LevelChecker::CheckLevels(const std::vector<int>& requested, std::ostream& out) {
  Session session;
  if (!session.Start(out)) {
    out << "levels checked: 0/0\n";
    return 1;
  }
  GameplayManager& manager = *GameplayManager::Ins;
  const WindowKeeper window;
  const int files = manager.CountLevels(kMostLevels);
  bool allPassed = true;
  if (DynamicDataManager::Ins && DynamicDataManager::Ins->totalLevelNum != files) {
    out << "totalLevelNum is " << DynamicDataManager::Ins->totalLevelNum << " but there are " << files
        << " level files from Level1\n";
    allPassed = false;
  }

  std::vector<int> levels = requested;
  if (levels.empty())
    for (int n = 1; n <= files; ++n) levels.push_back(n);

  // The whole set is the game as shipped: each riddle must be finished, and
  // every kind and variant must come more than once. Levels asked for by
  // number only hear what they lack.
  const bool wholeSet = requested.empty();
  KindTally tally;
  int passed = 0;
  for (const int n : levels) {
    BaseLevelController* level = Fresh(manager, n);
    if (!level) {
      out << "level " << n << ": FAILED: it could not be loaded\n";
      allPassed = false;
      continue;
    }
    const std::string kind = KindName(*level);
    LevelCheck check{*level, n, {}};  // for its problem lines: CheckOne makes the level afresh
    CheckOne(manager, n, check);
    SkipWinPresentation();
    std::vector<std::string> lacks;
    if (const BaseLevelController* live = manager.curLevel.Get()) {
      tally.Add(*live);
      if (check.problems.empty()) lacks = Unfinished(*live);
    }
    if (wholeSet)
      for (std::string& lack : lacks) check.Problem(std::move(lack));
    if (check.problems.empty()) {
      ++passed;
      out << "level " << n << " (" << kind << "): ok";
      for (size_t i = 0; i < lacks.size(); ++i) out << (i ? "; " : " (warning: ") << lacks[i];
      out << (lacks.empty() ? "\n" : ")\n");
    } else {
      allPassed = false;
      out << "level " << n << " (" << kind << "): FAILED: ";
      for (size_t i = 0; i < check.problems.size(); ++i) out << (i ? "; " : "") << check.problems[i];
      out << "\n";
    }
  }
  if (wholeSet) {
    out << tally.Summary() << "\n";
    for (const std::string& line : tally.Missing(2)) {
      out << line << "\n";
      allPassed = false;
    }
  }
  out << "levels checked: " << passed << "/" << levels.size() << "\n";
  return allPassed && passed == static_cast<int>(levels.size()) ? 0 : 1;
}
