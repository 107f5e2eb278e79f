#pragma once
// LevelKind: one kind of riddle as a plug-in. A kind is its level controller
// class (the root component of its level screens) plus one registration that
// says which touch tool plays it and how the level checker judges it. The
// touch tools and the checker find the kind of a live level by the
// registered type name of its root component, so a new kind adds files and
// one registration and edits no switch anywhere:
//
//   // game/kinds/scan/ScanLevelKind.cpp
//   const bool kKind = LevelKinds::Register({
//       .controller = "ScanLevelController",
//       .name = "Scan",
//       .makeTool = [] { return std::make_unique<LensTool>(); },
//       .background = "Scan",
//       .tutorialHand = PlayScanHand,
//       .failureCue = "cue.scan",
//       .failureCueText = "Not that one — keep looking!",
//       .validate = ValidateScan,
//       .wrongGestures = ScanWrongGestures,
//   });
//
// A kind derived from another (MultiMoveLevelController from
// MoveLevelController) registers under its own type name; it may reuse the
// hooks of its base.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

class BaseLevelController;
class PlayerController;
class TouchTool;
struct Reaction;
class TutorialController;

// A gesture the level checker plays through the real input queue: finger 0
// lands on the first point, passes every point and lifts at the last one.
struct CheckGesture {
  std::vector<engine::Vector2> points = {};  // world units
  // Frames the finger stays still at points[i] before going on (the scan
  // lens's rests): empty, or one entry per point.
  std::vector<int> restFrames = {};
  // Longest finger step between two frames, world units. A quick sweep, one
  // that must not leave the lens long enough on anything, uses long steps.
  float stepLength = 0.08f;
  // What failure lines call it: "a short stroke off the path".
  std::string what = {};
};

// Something of a live level the player must see and reach (a pass point,
// an item, a box, a target, a point of the hint line), for the checker's
// test that it lies inside the picture on every screen shape.
struct CheckPart {
  std::string name = {};    // as problem lines call it: FindItem "Egg2"
  engine::Rect world = {};  // bounds in world units (a point: zero size)
  // The player aims a finger or the lens at it (an item, a target): it must
  // be large enough to hit and keep clear of the card's edge. False for what
  // only shows (a box the found items fly to) and for points.
  bool aimed = true;
};

// One live level under check. A kind's hooks read the level and add one
// line per problem; the level fails with any.
struct LevelCheck {
  const BaseLevelController& level;
  int number = 0;  // the level's number, for problem lines
  std::vector<std::string> problems;

  void Problem(std::string line) { problems.push_back(std::move(line)); }
};

struct LevelKind {
  // Registered component type of the level root: "DrawLevelController".
  std::string controller = {};
  // The kind's name: "Draw". Older level files state it as "levelType";
  // one that names another kind is a checker problem.
  std::string name = {};
  // The tool that plays the kind; a new one for every level armed.
  std::function<std::unique_ptr<TouchTool>()> makeTool = {};
  // Readies the scene's objects the tool draws with, once when the tools
  // start, before any level (the erase camera gets a texture to draw into,
  // so it never draws onto the screen). Empty: nothing to ready.
  std::function<void(PlayerController&)> readyTools = {};
  // The gameplay screen's background behind the kind's levels: the name of
  // one of its GameTypeBg pictures ("Draw"). Empty: none is shown.
  std::string background = {};
  // The tutorial hand's lesson on a level marked "tutorial": shows on the
  // live level how the kind's tool is used, through the hand's own moves
  // (TutorialController). Empty: the kind teaches nothing.
  std::function<void(TutorialController&, BaseLevelController&)> tutorialHand = {};
  // Failure feedback: the short line the failure mark shows where a failed
  // attempt ended ("Not that way!"), as a key of the strings table
  // ("cue.draw", one line per language there) and the English line for a
  // table without it. A level's own "cue" replaces it. Empty: the mark
  // shows alone.
  std::string failureCue = {};
  std::string failureCueText = {};

  // --- Level checker hooks (each may be left empty) ---
  // The kind's own data: required fields, layers, counts, indexes. Runs on
  // the live level after it has settled, with physics up to date.
  std::function<void(LevelCheck&)> validate = {};
  // Gestures that solve the level when its file stores no solution (the draw
  // level's hint line); empty when the kind has no such source.
  std::function<std::vector<CheckGesture>(const BaseLevelController&)> defaultSolution = {};
  // Other gestures that must each win on their own, from a fresh start (the
  // other routes a player would draw); empty when the kind has none.
  std::function<std::vector<CheckGesture>(const BaseLevelController&)> otherSolutions = {};
  // Gestures that must not win, made from the live level and its solution.
  // The checker loads the level afresh before each one.
  std::function<std::vector<CheckGesture>(const BaseLevelController&,
                                          const std::vector<CheckGesture>& solution)>
      wrongGestures = {};
  // The targets, items and boxes of the live level that must lie inside its
  // picture card on screen; empty when the kind has none to show.
  std::function<std::vector<CheckPart>(const BaseLevelController&)> parts = {};
  // The wrong attempt that should make one of the level's reactions play
  // (the drop of its item on its target, a stroke into its object). The
  // checker plays it on a fresh copy of the level and requires the reaction
  // to run without a win. nullopt, with `problem` set, when the reaction
  // names nothing the kind can play. Empty: the kind has no reactions, and a
  // level of it that lists some is a checker problem.
  std::function<std::optional<CheckGesture>(const BaseLevelController&, const Reaction&,
                                            std::string& problem)>
      reactionGesture = {};
  // The kind's variants a full set of levels shows each of more than once
  // ("reversed", "find-items"), and those a live level is; empty: the kind
  // has one variant.
  std::vector<std::string> variants = {};
  std::function<std::vector<std::string>(const BaseLevelController&)> variantsOf = {};
};

class LevelKinds {
 public:
  // Adds a kind. A kind without a controller name or a tool, or a second
  // kind for the same controller, is one error line and is not added.
  static bool Register(LevelKind kind);
  // The kind of a live level, by its root component's type name; nullptr
  // (without a log line) for a root no kind has registered.
  static const LevelKind* For(const BaseLevelController& level);
  static const LevelKind* Find(std::string_view controller);
  // Every kind, in registration order (for listings and tests).
  static std::vector<const LevelKind*> All();
};
