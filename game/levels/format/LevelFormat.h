#pragma once
// Level files of version 2: what a designer writes by hand. A level is one
// "level" block with the riddle's own facts (kind, question in every
// language, tutorial flags, solution, wrong gestures, the kind's compact
// facts) and one "picture" block, a list of objects, all in canvas units of
// the 720x1280 reference card:
//
//   {"version": 2,
//    "level": {"kind": "draw", "question": {"en": "...", "es": "..."},
//              "routes": [[[-198, -198], [38, -224], [198, -122]]], ...},
//    "picture": [{"name": "Tree", "at": [-205, 192], "size": [128, 128], "sprite": "emoji:🌳"}]}
//
// Loading expands the file into the version-1 tree the kinds' controllers
// read: the kind's template as "base", the controller component from the
// level block (keys the format does not read itself are the controller's
// stored fields), LevelSolution, the question texts, and the picture's
// objects with their compact keys ("at", "size", "sprite", "color",
// "rotation") spelt out. Kinds whose picture lives in the world (draw,
// erase) get their lengths divided by 128 into world units. docs/levels.md
// describes the format for designers.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Canvas units in one world unit: the level's world is scaled by this.
inline constexpr float kCanvasPerWorld = 128.0f;

class LevelExpansion;

// One kind as level files name it ("kind": "find-items").
struct LevelFormatKind {
  std::string name = {};        // "draw"
  std::string controller = {};  // registered type of the level root: "DrawLevelController"
  std::string base = {};        // the template its levels start from: "Templates/DrawLevel"
  std::string levelType = {};   // stored name of its LevelType ("Draw"), given to the controller
  // True when the picture lies under World/Picture in world units (the
  // expansion converts its lengths); false when it is the level root's
  // children in canvas units.
  bool world = false;
  // Reads the kind's own keys out of the level block (erasing each it reads)
  // and writes what they mean into the tree; false after x.Fail.
  std::function<bool(LevelExpansion& x)> expandLevel = {};
  // Rewrites one picture object's kind-specific keys (a move item, a
  // target) into plain ones before its compact keys are spelt out; `ref` is
  // its "#path" from the level root. False after x.Fail.
  std::function<bool(LevelExpansion& x, nlohmann::json& node, const std::string& ref)> expandNode = {};
  // JSON Schema of the kind's own level keys, {"routes": {...}, ...}, for
  // the level schema (touchriddles --print-schema).
  nlohmann::json keys = nlohmann::json::object();
};

// Schemas the kinds' keys share.
namespace levelschema {
nlohmann::json Point();    // [x, y]
nlohmann::json Strokes();  // [[[x, y], ...], ...]
nlohmann::json Number(const char* description);
}  // namespace levelschema

class LevelFormats {
 public:
  // Adds a kind; a nameless one or a second one of a name is an error line.
  static bool Register(LevelFormatKind kind);
  static const LevelFormatKind* Find(const std::string& name);
  static std::vector<const LevelFormatKind*> All();
  // Expands a parsed version-2 file in place into version 1 (the stored-file
  // expansion the resources use). False with errorLine on a fault.
  static bool Expand(nlohmann::json& file, const std::string& fileName, std::string& errorLine);
};

// The state of one expansion, for the kinds' hooks.
class LevelExpansion {
 public:
  const LevelFormatKind& kind;
  nlohmann::json& level;       // what is left of the level block
  nlohmann::json& out;         // the version-1 tree being made
  nlohmann::json& controller;  // its controller component

  LevelExpansion(const LevelFormatKind& k, nlohmann::json& l, nlohmann::json& o, nlohmann::json& c,
                 std::string fileName)
      : kind(k), level(l), out(o), controller(c), file_(std::move(fileName)) {}

  // Records the first fault: `where` is the JSON path ("/level/routes/1").
  bool Fail(const std::string& where, const std::string& what);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Takes `key` out of the level block: its value, or null when absent.
  nlohmann::json Take(const char* key);
  // The picture object at `path` ("Hint/Line"), made when missing, as
  // version 1 ("name", "children", ...). Paths run from the picture's root
  // (World/Picture for world kinds, the level root otherwise).
  nlohmann::json& PictureObject(const std::string& path);
  // The component of `type` on a version-1 object, added when missing.
  static nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type);
  // The version-1 list the picture's objects go in (made when missing).
  nlohmann::json& pictureChildren();
  // The "#path" of a picture object from the level root.
  std::string PictureRef(const std::string& path) const;
  // A component of the level root, added after the controller when missing.
  nlohmann::json& RootComponent(const std::string& type);

  // Checked readers; false after Fail naming `where`.
  bool ReadPoint(const nlohmann::json& v, const std::string& where, float& x, float& y);
  bool ReadNumber(const nlohmann::json& v, const std::string& where, float& n);
  // A list of strokes (lists of [x, y]) in canvas units, as world units.
  bool ReadStrokes(const nlohmann::json& v, const std::string& where, nlohmann::json& worldStrokes);

 private:
  std::string file_;
  std::string error_;

 public:
  // What a kind's hooks keep between objects and its level hook (the move
  // items met in the picture, in order).
  nlohmann::json scratch = nlohmann::json::object();
};

// A canvas length as world units, kept short: 198.4 -> 1.55.
nlohmann::json CanvasToWorld(double canvas);
