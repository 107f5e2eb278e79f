/*
 * Steps the game engine frame by frame to find out whether levels can be won, and regenerates a
 * draw level's path colliders from its line. CheckLevels brings the game up through a Session,
 * loads each number with the GameplayManager, runs Validate on the live level and plays it only
 * when no problem was found. Wrong gestures go first and the stored solution after them, both
 * through PlayStroke, and the result is read from the manager's IsWin. BuildPath is separate and
 * plays nothing: RebuildPathText holds the same text as a JSON tree, which it edits and writes
 * back, and as built game objects, which supply the transforms.
 */
#include "game/levels/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredJson.h"
#include "engine/ui/RawImage.h"
#include "game/core/BaseLevelController.h"
#include "game/core/Strings.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/levels/DrawLevelController.h"
#include "game/levels/EraseLevelController.h"
#include "game/levels/LevelSolution.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/MapTool.h"
#include "game/tools/PlayerController.h"

namespace {

using engine::Vector2;
using Stroke = LevelChecker::Stroke;

// Each step advances the game by the same amount, however long the machine takes to run it.
constexpr float kFrame = 1 / 60.f;
// 720 frames, which is 12 seconds of game time at kFrame.
constexpr int kMaxBootFrames = 60 * 12;
constexpr int kMostLevels = 10000;
// Run after a level is loaded and after the finger lifts, before the outcome is read.
constexpr int kSettleFrames = 2;
// Level numbers the tutorial hand expects of a kind the checker knows.
constexpr int kEraseTutorialLevel = 2;
constexpr int kDrawTutorialLevel = 4;

void StepFrames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::Get().Step(kFrame);
}

// The precision counts significant digits, not decimals: 2.8125 prints as 2.81 and 12.345 as 12.3.
std::string Fmt(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}

std::string Fmt(Vector2 p) { return "(" + Fmt(p.x) + ", " + Fmt(p.y) + ")"; }

// There is no default label, so a compiler that warns about switches can point at a newly added
// LevelType; the last return catches values outside the enum.
const char* KindName(LevelType t) {
  switch (t) {
    case LevelType::Erase: return "erase";
    case LevelType::Draw: return "draw";
    case LevelType::Scan: return "scan";
    case LevelType::Move: return "move";
  }
  return "unknown";
}

// Boots the main scene (when nothing runs yet) and plays through the loading
// screen until the gameplay screen is up. Progress and analytics go to a
// throw-away folder: checking must never move a player's own progress.
class Session {
 public:
  // When a GameplayManager already exists the running game is used as it is and folder_ stays
  // empty, which tells the destructor that there is nothing to delete.
  bool Start(std::ostream& out) {
    if (!GameplayManager::Ins) {
      // The process id keeps two checks that run at the same time out of each other's folder.
      folder_ = (std::filesystem::temp_directory_path() / ("touchriddles-check-" + std::to_string(::getpid())))
                    .string();
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
      std::filesystem::create_directories(folder_, ec);
      // Must come before the scene loads, so that whatever the scene reads or saves at start-up
      // already goes to the temporary folder.
      engine::Prefs::Open(folder_);
      engine::Analytics::SetFolder("");
      if (!engine::Scene::Active().Load("Game")) {
        out << "the main scene \"Game\" could not be loaded\n";
        return false;
      }
    }
    // Readiness is tested before each step, so a game that is already up costs no frame.
    for (int i = 0; i < kMaxBootFrames; ++i) {
      if (GameplayUIController::Ins && !GameplayUIController::IsAnimRuning && GameplayManager::Ins &&
          GameplayManager::Ins->curLevel && PlayerController::Ins)
        return true;
      StepFrames(1);
    }
    out << "the gameplay screen did not come up\n";
    return false;
  }
  // Deletes only a folder that Start made. The error code overload keeps a failed delete from
  // throwing out of a destructor.
  ~Session() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::string folder_;
};

// After a win the game schedules its rate prompt and holds its buttons for
// the win presentation; the checker moves straight on, so it takes both back.
void SkipWinPresentation() {
  if (GameplayManager::Ins) engine::CancelInvoke(GameplayManager::Ins, "OpenRate");
  // Session::Start also waits for this flag to be false before it calls the gameplay screen ready.
  GameplayUIController::IsAnimRuning = false;
}

// Without a main camera the world point is passed through unchanged.
Vector2 ToScreen(Vector2 world) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  return cam->WorldToScreenPoint(engine::Vector3(world)).xy();
}

// Down, Move and Up share finger 0, so together they form one touch. The position is converted
// when the event is queued, using the camera of that moment.
void Queue(engine::TouchEvent::Kind kind, Vector2 world) {
  engine::TouchEvent e;
  e.kind = kind;
  e.fingerId = 0;
  e.position = ToScreen(world);
  engine::Input::Queue(e);
}

// Every collider of the level, active or not.
std::vector<engine::Collider2D*> CollidersOf(const BaseLevelController& level) {
  return level.gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
}

// `layer` is a layer index, not a bit mask. An empty list gives false, which callers report as a
// missing collider.
bool AnyOnLayer(const std::vector<engine::Collider2D*>& colliders, int layer) {
  return std::any_of(colliders.begin(), colliders.end(),
                     [layer](const engine::Collider2D* c) { return c->gameObject()->layer == layer; });
}

// A null Anim adds no problem here; whether a level may do without one is for the caller to
// decide.
void ValidateAnim(const engine::CharacterAnimation* anim, std::vector<std::string>& problems) {
  if (!anim) return;
  for (const char* name : {"quest", "solve", "end"})
    if (!anim->HasAnimation(name)) problems.push_back(std::string("Anim has no animation \"") + name + "\"");
  for (const std::string& p : anim->Validate()) problems.push_back("Anim: " + p);
}

void ValidateDraw(const DrawLevelController& draw, int number, std::vector<std::string>& problems) {
  // Written as a negated comparison so that NaN is reported too: every comparison with NaN is
  // false.
  if (!(draw.minLength > 0)) problems.push_back("minLength " + Fmt(draw.minLength) + " must be above 0");
  // By the 0.85 in the message, a minLength of 2 needs a maxLength of at least 1.7. That figure is
  // typed into the text, so it has to be changed along with kMinLengthFactor.
  if (!(draw.maxLength >= DrawLevelController::kMinLengthFactor * draw.minLength))
    problems.push_back("maxLength " + Fmt(draw.maxLength) + " is below 0.85 x minLength");
  if (draw.maxLength > 100) problems.push_back("maxLength " + Fmt(draw.maxLength) + " is beyond any stroke on screen");
  if (!draw.Hint) problems.push_back("Hint is not set");
  // Either Anim is set, or Win and Base both are; one of the two alone is not enough.
  if (!draw.Anim && (!draw.Win || !draw.Base)) problems.push_back("without Anim, both Win and Base must be set");
  ValidateAnim(draw.Anim.Get(), problems);
  const auto colliders = CollidersOf(draw);
  if (!AnyOnLayer(colliders, PlayerController::kPassBoxLayer) && !AnyOnLayer(colliders, PlayerController::kPassPointLayer))
    problems.push_back("no path: no collider on \"PassBox\" or \"PassPoint\"");
  if (number == kDrawTutorialLevel) {
    // Each lookup yields null when the one before it failed, so a missing Hint, child or
    // LineRenderer and a line that is too short all end in the same problem below.
    const engine::GameObject* hint = draw.Hint.Get();
    const engine::Transform* first = hint && hint->transform()->childCount() > 0 ? hint->transform()->GetChild(0) : nullptr;
    const engine::LineRenderer* line = first ? first->gameObject()->GetComponent<engine::LineRenderer>() : nullptr;
    if (!line || line->positionCount() < 2)
      problems.push_back("the draw tutorial needs a line of two or more points on the first child of Hint");
  }
}

void ValidateErase(const EraseLevelController& erase, std::vector<std::string>& problems) {
  if (erase.Point.empty()) problems.push_back("Point is empty: an erase level needs at least one pass point");
  // Overlap queries take a bit mask while a game object's layer is an index, hence the shift:
  // index 6 would become 64.
  const int areaMask = 1 << PlayerController::kPassBoxLayer;
  for (size_t i = 0; i < erase.Point.size(); ++i) {
    const engine::CircleCollider2D* point = erase.Point[i].Get();
    const std::string at = "Point[" + std::to_string(i) + "]";
    if (!point) {
      problems.push_back(at + " is not set");
      // The checks below dereference the point, so an unset entry has to be left here.
      continue;
    }
    if (point->gameObject()->layer != PlayerController::kPassPointLayer)
      problems.push_back(at + " is on layer " + std::to_string(point->gameObject()->layer) + ", not 6 \"PassPoint\"");
    const Vector2 p = point->transform()->position().xy();
    // The test uses the eraser's circle rather than the bare point, so a point slightly outside
    // the area still passes if a circle of kCircleRadius around it touches the area.
    if (!engine::Physics2D::OverlapCircle(p, PlayerController::kCircleRadius, areaMask))
      problems.push_back(at + " at " + Fmt(p) + " lies outside the erase area");
  }
  if (!erase.Hint) problems.push_back("Hint is not set");
  if (!erase.Base) problems.push_back("Base is not set");
  if (!erase.MaskObject) problems.push_back("MaskObject is not set");
  ValidateAnim(erase.Anim.Get(), problems);
  if (!AnyOnLayer(CollidersOf(erase), PlayerController::kPassBoxLayer))
    problems.push_back("no erase area: no collider on \"PassBox\"");
}

// A point near `near` whose circle of `radius` touches nothing on `mask`,
// inside the view; `near` itself when there is none.
Vector2 FreePointNear(Vector2 near, float radius, int mask) {
  // Tries a fixed grid of 41 by 53 points and keeps the nearest free one. The step of 0.125 is
  // exact in binary, so the loop counters do not drift and both end values are tried.
  Vector2 best = near;
  float bestDistance = 1e9f;
  for (float y = -3.5f; y <= 3.0f; y += 0.125f) {
    for (float x = -2.5f; x <= 2.5f; x += 0.125f) {
      const Vector2 p{x, y};
      const float d = Vector2::Distance(p, near);
      // The cheap distance test comes before the physics query, so only candidates that would
      // improve the result are queried. Points closer than 0.6 are refused, which keeps the result
      // clearly apart from `near`.
      if (d >= bestDistance || d < 0.6f) continue;
      if (engine::Physics2D::OverlapCircle(p, radius, mask)) continue;
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------
// Data

std::vector<std::string> LevelChecker::Validate(const BaseLevelController& level, int number) {
  // Problems are gathered to the end instead of stopping at the first, so one run shows the
  // designer all that these checks find. The level must be live, as the erase checks query the
  // physics world.
  std::vector<std::string> problems;
  if (level.levelComment.empty()) problems.push_back("levelComment is empty: the riddle asks nothing");
  for (std::string& p : Strings::MissingQuestions(number)) problems.push_back(std::move(p));
  if (number == kEraseTutorialLevel && level.levelType != LevelType::Erase)
    problems.push_back("the erase tutorial plays on this level: it must be an erase level");
  if (number == kDrawTutorialLevel && level.levelType != LevelType::Draw)
    problems.push_back("the draw tutorial plays on this level: it must be a draw level");

  switch (level.levelType) {
    case LevelType::Draw:
      // levelType is a data field and the root's class is a separate choice, so the two can
      // disagree. The cast then gives null and the mismatch is reported in place of the kind's own
      // checks.
      if (const auto* draw = dynamic_cast<const DrawLevelController*>(&level))
        ValidateDraw(*draw, number, problems);
      else
        problems.push_back("levelType is Draw but the root is a " + std::string(level.TypeName()));
      break;
    case LevelType::Erase:
      if (const auto* erase = dynamic_cast<const EraseLevelController*>(&level))
        ValidateErase(*erase, problems);
      else
        problems.push_back("levelType is Erase but the root is a " + std::string(level.TypeName()));
      break;
    case LevelType::Scan:
    case LevelType::Move:
      // This problem alone fails a scan or move level, so CheckLevels goes on without playing it.
      problems.push_back(std::string("no checks yet for ") + KindName(level.levelType) + " levels");
      break;
  }

  // The tools only look at layers 6 and 7 on these kinds, 8 on move levels.
  for (const engine::Collider2D* c : CollidersOf(level)) {
    // Inactive colliders are included, and each one on another layer gets its own line.
    const int layer = c->gameObject()->layer;
    if (layer != 6 && layer != 7 && layer != 8)
      problems.push_back("collider on " + c->gameObject()->name + " is on layer " + std::to_string(layer) +
                         ", which no tool tests");
  }

  const auto* solution = level.gameObject()->GetComponent<LevelSolution>();
  // A missing component and an empty list count as the same problem. CheckLevels can therefore
  // rely on at least one stroke once Validate returns nothing.
  if (!solution || solution->solution.empty()) {
    problems.push_back("no solution stored (LevelSolution.solution)");
  } else {
    for (size_t s = 0; s < solution->solution.size(); ++s) {
      const Stroke& stroke = solution->solution[s];
      if (stroke.size() < 2) problems.push_back("solution stroke " + std::to_string(s) + " needs two or more points");
      // Stored strokes are converted to world units before the range test. NaN passes both fabs
      // comparisons, so isfinite is needed to catch it.
      for (const Vector2& p : solution->ToWorld(stroke))
        if (std::fabs(p.x) > kViewHalfWidth || std::fabs(p.y) > kViewHalfHeight || !std::isfinite(p.x) ||
            !std::isfinite(p.y)) {
          problems.push_back("solution stroke " + std::to_string(s) + " leaves the screen at " + Fmt(p) +
                             " (world units)");
          // The first point outside is enough; a stroke adds at most one such line.
          break;
        }
    }
  }
  return problems;
}

// ---------------------------------------------------------------------------
// Playing

bool LevelChecker::PlayStroke(const Stroke& stroke) {
  // front() and back() below need at least one point.
  if (stroke.empty()) return false;
  Queue(engine::TouchEvent::Kind::Down, stroke.front());
  StepFrames(1);
  // Read after the landing frame and before any move, so it tells whether the touch reached the
  // tools, not whether the stroke achieved anything.
  const bool reached = PlayerController::Ins && PlayerController::Ins->IsTouched;
  for (size_t i = 1; i < stroke.size(); ++i) {
    const Vector2 a = stroke[i - 1];
    const Vector2 b = stroke[i];
    // Rounding up keeps each step within kStepLength: a distance of 0.5 gives 6.25, so 7 steps of
    // about 0.071. The minimum of 1 covers two equal points, which would otherwise divide by zero
    // below.
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / kStepLength)));
    for (int k = 1; k <= steps; ++k) {
      // Each position is worked out from `a` rather than from the previous step, so rounding
      // errors do not add up along a long segment.
      Queue(engine::TouchEvent::Kind::Move, a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
      StepFrames(1);
    }
  }
  Queue(engine::TouchEvent::Kind::Up, stroke.back());
  // Gives the game time to handle the lift before the caller looks at IsWin.
  StepFrames(kSettleFrames);
  return reached;
}

std::vector<Stroke> LevelChecker::WrongGestures(const BaseLevelController& level, const LevelSolution& solution) {
  // Any stored wrong stroke replaces the generated ones altogether. With none stored, the gestures
  // are derived from the first solution stroke, and the list stays empty if that has fewer than
  // two points.
  std::vector<Stroke> wrong;
  for (const Stroke& s : solution.wrong) wrong.push_back(solution.ToWorld(s));
  if (!wrong.empty() || solution.solution.empty() || solution.solution.front().size() < 2) return wrong;

  const Stroke right = solution.ToWorld(solution.solution.front());
  const bool erase = level.levelType == LevelType::Erase;
  // Off the path for the pen (nothing under the point), outside the area for
  // the eraser (its circle touches no erase area).
  const int mask = erase ? 1 << PlayerController::kPassBoxLayer
                         : engine::LayerMask::GetMask({"PassBox", "PassPoint"});
  // The extra 0.1 keeps the eraser's circle from just touching the area; the pen, which has no
  // such circle here, gets only the 0.1.
  const float radius = erase ? PlayerController::kCircleRadius + 0.1f : 0.1f;

  const Vector2 centre = level.transform()->position().xy();
  const Vector2 off = FreePointNear(centre, radius, mask);
  // The stroke is about 0.41 long, which PlayStroke turns into 6 moves.
  wrong.push_back({off, off + Vector2{0.4f, 0.1f}});

  // The solution with a detour off the path in its middle, back on afterwards.
  const size_t middle = right.size() / 2;
  // For points A B C D `middle` is 2, and the gesture runs A, B, a free point near C, C, D. With
  // only A and B it runs A, a free point near B, B. No solution point is dropped, so only the
  // detour makes it wrong.
  Stroke detour(right.begin(), right.begin() + static_cast<long>(std::max<size_t>(middle, 1)));
  detour.push_back(FreePointNear(right[middle], radius, mask));
  detour.insert(detour.end(), right.begin() + static_cast<long>(std::max<size_t>(middle, 1)), right.end());
  wrong.push_back(detour);
  return wrong;
}

int LevelChecker::CheckLevels(const std::vector<int>& requested, std::ostream& out) {
  // Lives until the function returns, so the temporary folder outlasts all the levels played.
  Session session;
  if (!session.Start(out)) {
    // Printed on this path too, so the output still ends with the usual summary line.
    out << "levels checked: 0/0\n";
    return 1;
  }
  GameplayManager& manager = *GameplayManager::Ins;
  const int files = manager.CountLevels(kMostLevels);
  bool allPassed = true;
  // A wrong total fails the whole run, even when each level passes by itself.
  if (DynamicDataManager::Ins && DynamicDataManager::Ins->totalLevelNum != files) {
    out << "totalLevelNum is " << DynamicDataManager::Ins->totalLevelNum << " but there are " << files
        << " level files from Level1\n";
    allPassed = false;
  }

  // Requested numbers are taken as given: a number listed twice is checked twice and counts twice
  // in the total.
  std::vector<int> levels = requested;
  if (levels.empty())
    for (int n = 1; n <= files; ++n) levels.push_back(n);

  int passed = 0;
  for (const int n : levels) {
    std::vector<std::string> problems;
    manager.GoToLevel(n);
    StepFrames(kSettleFrames);
    BaseLevelController* level = manager.curLevel.Get();
    // A level that is still live from before would pass the null test, so the index is compared as
    // well.
    if (!level || manager.curLevelIndex != n) {
      out << "level " << n << ": FAILED: it could not be loaded\n";
      allPassed = false;
      continue;
    }
    // Copied now because the report line needs it after playing, when `level` may no longer exist.
    const LevelType kind = level->levelType;
    problems = Validate(*level, n);
    const auto* solution = level->gameObject()->GetComponent<LevelSolution>();
    if (problems.empty() && solution) {
      // Copied first: playing runs frames, and nothing of the level may be
      // held across them but through a handle.
      const std::vector<Stroke> wrong = WrongGestures(*level, *solution);
      std::vector<Stroke> right;
      for (const Stroke& s : solution->solution) right.push_back(solution->ToWorld(s));
      // The raw pointer is not used again once frames have run. The handle is checked instead,
      // both for being set and for still being the manager's current level.
      const engine::Handle<BaseLevelController> live(level);
      const auto stillThere = [&] {
        if (live && manager.curLevel == live) return true;
        problems.push_back("the level was replaced while it was played (a stroke pressed a button?)");
        return false;
      };
      // Stops at the first gesture that causes a problem. This loop does not reload the level
      // between gestures, so each starts from whatever the previous one left behind.
      for (size_t w = 0; w < wrong.size() && problems.empty(); ++w) {
        PlayStroke(wrong[w]);
        if (!stillThere()) break;
        if (manager.IsWin)
          problems.push_back("wrong gesture " + std::to_string(w) + " from " + Fmt(wrong[w].front()) + " wins the level");
      }
      // Once the level is won the remaining strokes are not played, so a solution may win before
      // its last stroke.
      for (size_t s = 0; s < right.size() && problems.empty() && !manager.IsWin; ++s) {
        if (!PlayStroke(right[s]))
          problems.push_back("solution stroke " + std::to_string(s) + " lands on a button at " + Fmt(right[s].front()));
        // Called for its side effect: when the level has gone it adds a problem, and that ends the
        // loop.
        stillThere();
      }
      // An earlier problem already explains the missing win, so it is not reported a second time.
      if (problems.empty() && !manager.IsWin) problems.push_back("the solution does not win");
      // Needed after failures as well, since a wrong gesture may have won the level; the next
      // level must not inherit the pending prompt or the held buttons.
      SkipWinPresentation();
    }
    if (problems.empty()) {
      ++passed;
      out << "level " << n << " (" << KindName(kind) << "): ok\n";
    } else {
      allPassed = false;
      out << "level " << n << " (" << KindName(kind) << "): FAILED: ";
      for (size_t i = 0; i < problems.size(); ++i) out << (i ? "; " : "") << problems[i];
      out << "\n";
    }
  }
  out << "levels checked: " << passed << "/" << levels.size() << "\n";
  // allPassed also carries the mismatch of totalLevelNum, which the count of passed levels cannot
  // show.
  return allPassed && passed == static_cast<int>(levels.size()) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Path authoring

namespace {

using ojson = nlohmann::ordered_json;

// Used both to name new pieces and to recognise old ones, so any child whose name starts with it
// is replaced on a rebuild, whoever made it.
constexpr const char* kPiecePrefix = "Piece";

// The level files' layout: objects and arrays one entry a line, arrays of
// plain numbers on one line.
bool IsNumberRow(const ojson& j) {
  // all_of is true for an empty array, which is why WriteJson also tests for empty before it uses
  // the result.
  return j.is_array() && std::all_of(j.begin(), j.end(), [](const ojson& e) { return e.is_number(); });
}

// Appends to `out` and writes no padding before the value itself, because the caller has already
// written the key or the pad. With indent 2 at depth 1, entries start at 4 spaces and the closing
// bracket at 2.
void WriteJson(const ojson& j, int indent, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(indent * (depth + 1)), ' ');
  const std::string closePad(static_cast<size_t>(indent * depth), ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += pad + ojson(it.key()).dump(-1, ' ', false) + ": ";
      WriteJson(it.value(), indent, depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closePad + "}";
  } else if (j.is_array() && !j.empty() && !IsNumberRow(j)) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      WriteJson(j[i], indent, depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closePad + "]";
  } else if (IsNumberRow(j) && !j.empty()) {
    out += "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
    out += "]";
  } else {
    // Strings, numbers, booleans and null end up here, and so do empty objects and arrays, which
    // stay on one line.
    out += j.dump(-1, ' ', false);
  }
}

// Spaces before the first key of the file (2 when it cannot tell).
int DetectIndent(const std::string& text) {
  // Looks only at the second line and counts only spaces, so a file indented with tabs gets 2.
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) return 2;
  size_t i = newline + 1;
  int n = 0;
  while (i < text.size() && text[i] == ' ') ++i, ++n;
  return n > 0 ? n : 2;
}

ojson* FindChild(ojson& node, const std::string& name) {
  // contains is asked first because operator[] on a mutable node would add a missing "children"
  // key to the file. Among siblings of the same name the first one wins.
  if (!node.contains("children") || !node["children"].is_array()) return nullptr;
  for (ojson& child : node["children"])
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

// The stored node of `object`, found by its names from the root.
ojson* NodeOf(ojson& root, const engine::GameObject& object, const engine::GameObject& rootObject) {
  std::vector<std::string> names;
  // Names are collected from the object upwards and so are walked in reverse below. The root's own
  // name is left out, so for the root itself the list is empty and the result is `root`.
  for (const engine::GameObject* g = &object; g && g != &rootObject; g = g->parentObject()) names.push_back(g->name);
  ojson* node = &root;
  for (auto it = names.rbegin(); it != names.rend() && node; ++it) node = FindChild(*node, *it);
  return node;
}

// Three decimals, as a double, so the file reads 0.3 and not 0.30000001.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

ojson Vec(Vector2 v) { return ojson::array({Round3(v.x), Round3(v.y)}); }

// Points every `spacing` along the polyline, ends included.
std::vector<Vector2> Resample(const std::vector<Vector2>& line, float spacing) {
  // Each segment is divided separately, so corners are kept and `spacing` is an upper limit: a
  // segment of 1 with spacing 0.3 gets 4 steps of 0.25.
  std::vector<Vector2> out;
  if (line.empty()) return out;
  out.push_back(line.front());
  for (size_t i = 1; i < line.size(); ++i) {
    const Vector2 a = line[i - 1];
    const Vector2 b = line[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / spacing)));
    for (int k = 1; k <= steps; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  return out;
}

// Keys are written in the order they are set here, as ordered_json keeps it. The node has no
// transform of its own, so the collider's points must be in the space of the parent, the MapTool's
// object.
ojson PieceNode(int index, int layer, const ojson& component) {
  ojson node;
  node["name"] = std::string(kPiecePrefix) + std::to_string(index);
  node["layer"] = layer;
  node["components"] = ojson::array({component});
  return node;
}

}  // namespace

bool LevelChecker::RebuildPathText(const std::string& text, const std::string& file, std::string& result,
                                   std::string& error) {
  ojson root;
  try {
    // Parsed before anything is built, so malformed text ends here with the parser's message and
    // no object to clean up.
    root = ojson::parse(text);
  } catch (const std::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  engine::GameObject* built = engine::Resources::BuildFromText(text, file, nullptr);
  if (!built) {
    error = "the level does not load (see the error above)";
    return false;
  }
  // Takes the built level down on every return from here on. RunDestroys is called directly
  // because nothing in this function steps a frame afterwards. `tool` and `line` point into that
  // level and are valid only until then.
  struct Cleanup {
    engine::GameObject* g;
    ~Cleanup() {
      g->SetActive(false);
      engine::Destroy(g);
      engine::Scene::Active().RunDestroys();
    }
  } cleanup{built};

  MapTool* tool = built->GetComponentInChildren<MapTool>(true);
  if (!tool) {
    error = "no MapTool in the level";
    return false;
  }
  engine::LineRenderer* line = tool->line.Get();
  // The tool's own line has priority; without one, the line on the first child of the hint object
  // is followed.
  if (!line && tool->hintObject) {
    engine::Transform* hint = tool->hintObject->transform();
    if (hint->childCount() > 0) line = hint->GetChild(0)->gameObject()->GetComponent<engine::LineRenderer>();
  }
  if (!line || line->positionCount() < 2) {
    error = "the MapTool has no line of two or more points to follow";
    return false;
  }
  if (!(tool->pathWidth > 0)) {
    error = "pathWidth must be above 0";
    return false;
  }

  // Everything relative to the level root, whose local units are canvas
  // units once the level sits on the canvas: 128 of them to the world unit.
  const engine::Affine2 rootInverse = built->transform()->LocalToWorld().Inverse();
  // Multiplying by rootInverse puts the tool's placement in root units, and inverting that takes
  // root points into the tool's local space, where the pieces are written.
  const engine::Affine2 toolFromRoot = (rootInverse * tool->transform()->LocalToWorld()).Inverse();
  const engine::Affine2 lineToRoot = rootInverse * line->transform()->LocalToWorld();
  std::vector<Vector2> points;
  for (const engine::Vector3& p : line->positions()) {
    // A line in world space stores world points, any other stores points local to its own
    // transform; both have to reach root units before the step into tool space.
    const Vector2 inRoot = line->useWorldSpace ? rootInverse.Apply(p.xy()) : lineToRoot.Apply(p.xy());
    points.push_back(toolFromRoot.Apply(inRoot));
  }
  // The scale is measured along the x axis only: a tool enlarged to 2 gives 0.5. The lower bound
  // keeps the width above zero for extreme scales.
  const float toolScale = std::max(toolFromRoot.ApplyVector({1, 0}).Magnitude(), 1e-6f);
  // A pathWidth of 0.5 world units is 64 canvas units, so the half width is 32 when toolScale is
  // 1.
  const float halfWidth = tool->pathWidth * engine::Screen::kUnitsPerWorldUnit * 0.5f * toolScale;

  ojson* node = NodeOf(root, *tool->gameObject(), *built);
  if (!node) {
    error = "the MapTool's object is not found in the file";
    return false;
  }
  // Other children are kept in their order and old pieces are left out, so running the command
  // again replaces the path instead of adding a second one.
  ojson kept = ojson::array();
  if (node->contains("children"))
    for (const ojson& child : (*node)["children"])
      if (!child.value("name", "").starts_with(kPiecePrefix)) kept.push_back(child);

  int index = 0;
  if (tool->colliderType == ColliderType::Circle) {
    // The spacing equals the radius, so each circle reaches at least the centre of the next and
    // the path has no gaps.
    for (const Vector2& p : Resample(points, halfWidth)) {
      ojson c;
      c["type"] = "CircleCollider2D";
      c["offset"] = Vec(p);
      c["radius"] = Round3(halfWidth);
      kept.push_back(PieceNode(index++, PlayerController::kPassBoxLayer, c));
    }
  } else {
    // One box per segment, stretched by half the width at both ends, so the
    // pieces overlap at the bends.
    for (size_t i = 1; i < points.size(); ++i) {
      const Vector2 a = points[i - 1];
      const Vector2 b = points[i];
      const float length = Vector2::Distance(a, b);
      // Too short to give a direction; dividing by such a length could blow up the corners.
      // `index` does not advance, so the names stay consecutive.
      if (length < 1e-4f) continue;
      // For a (0, 0), b (100, 0) and half width 32, `along` is (32, 0) and `across` is (0, 32).
      // The corners are then (-32, -32), (132, -32), (132, 32) and (-32, 32).
      const Vector2 along = (b - a) / length * halfWidth;
      const Vector2 across{-along.y, along.x};
      ojson c;
      c["type"] = "PolygonCollider2D";
      c["points"] = ojson::array({Vec(a - along - across), Vec(b + along - across), Vec(b + along + across),
                                  Vec(a - along + across)});
      kept.push_back(PieceNode(index++, PlayerController::kPassBoxLayer, c));
    }
  }
  (*node)["children"] = kept;

  // `result` is touched only once nothing more can be refused, so a caller that gets false finds
  // it unchanged. WriteJson appends, hence the clear.
  result.clear();
  WriteJson(root, DetectIndent(text), 0, result);
  result += "\n";
  return true;
}

int LevelChecker::BuildPath(const std::string& file, std::ostream& out) {
  // The path comes from the command line: only an existing .json file is touched.
  std::error_code ec;
  const std::filesystem::path path(file);
  // The extension is compared exactly, so ".JSON" is refused. A missing file makes is_regular_file
  // return false instead of throwing.
  if (path.extension() != ".json" || !std::filesystem::is_regular_file(path, ec)) {
    out << "build-path: " << file << " is not a level file (.json)\n";
    return 1;
  }
  std::string text;
  if (!engine::ReadWholeFile(file, text)) {
    out << "build-path: " << file << " cannot be read\n";
    return 1;
  }
  std::string result;
  std::string error;
  if (!RebuildPathText(text, path.filename().string(), result, error)) {
    out << "build-path: " << file << ": " << error << "\n";
    return 1;
  }
  // Written beside and renamed over, so a failed write never leaves half a level.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // Binary mode keeps line ends as written. The enclosing block closes the stream before the
    // rename below.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << result;
    if (!f.good()) {
      out << "build-path: " << temp.string() << " cannot be written\n";
      return 1;
    }
  }
  // The temporary file is in the same folder, so the rename stays within one file system.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    out << "build-path: " << file << " cannot be replaced: " << ec.message() << "\n";
    return 1;
  }
  out << "build-path: " << file << ": path rebuilt\n";
  return 0;
}
