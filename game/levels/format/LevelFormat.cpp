/*
 * Rewrites a version 2 level or template file, in place, as the stored objects of version 1.
 * Expand looks up the level's kind in a registry, then builds a new root whose first component is
 * the kind's controller. A LevelExpansion carries the level block, the output, the controller's
 * fields and the first error through every step. Steps take the keys they understand out of the
 * level block, and what remains becomes controller fields, so a key must be taken before that last
 * merge. Pictures are expanded before the kind's expandLevel runs, so that it finds its objects in
 * place.
 */
#include "game/levels/format/LevelFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/StoredFormats.h"
#include "engine/res/StoredJson.h"

using nlohmann::json;

namespace {

// The list is built on first use, so a kind can register during static initialisation, whatever
// order the source files' globals are set up in.
std::vector<LevelFormatKind>& Kinds() {
  static std::vector<LevelFormatKind> kinds;
  return kinds;
}

// The stored field names of a registered component type (empty for an
// unknown or abstract one).
class FieldNames : public engine::FieldVisitor {
 public:
  std::set<std::string> names;
  void Field(const char* n, bool&) override { names.insert(n); }
  void Field(const char* n, int&) override { names.insert(n); }
  void Field(const char* n, float&) override { names.insert(n); }
  void Field(const char* n, std::string&) override { names.insert(n); }
  void Field(const char* n, engine::Vector2&) override { names.insert(n); }
  void Field(const char* n, engine::Vector3&) override { names.insert(n); }
  void Field(const char* n, engine::Color&) override { names.insert(n); }
  void Ref(const char* n, engine::RefSlot&) override { names.insert(n); }
  void Array(const char* n, engine::ArraySlot&) override { names.insert(n); }
  // Only the struct's own name is kept. The callback is not run, so the names of its inner fields
  // stay out of the set.
  void Struct(const char* n, const std::function<void(FieldVisitor&)>&) override { names.insert(n); }
  using FieldVisitor::Field;
};

// Learns the names by making a throwaway component and letting its Fields describe it to the
// visitor. The answer is cached by type, also the empty one for an unknown type, so a type has to
// be registered before it is first asked about.
bool HasField(const std::string& type, const std::string& field) {
  static std::map<std::string, std::set<std::string>> cache;
  auto found = cache.find(type);
  if (found == cache.end()) {
    FieldNames names;
    if (const engine::ComponentInfo* info = engine::ComponentRegistry::Find(type); info && info->make)
      if (std::unique_ptr<engine::Component> c = info->make()) c->Fields(names);
    found = cache.emplace(type, std::move(names.names)).first;
  }
  return found->second.count(field) > 0;
}

// Length fields of components in world units, converted in world pictures.
const std::map<std::string, std::vector<std::string>>& WorldLengths() {
  // Numbers of a type or field not listed here stay as written. A new length field on a component
  // used in world pictures has to be added, or its canvas units will be read as world units.
  static const std::map<std::string, std::vector<std::string>> lengths = {
      {"SpriteRenderer", {"size"}},
      {"MaskedImage", {"size"}},
      {"LineRenderer", {"width", "positions"}},
      {"BoxCollider2D", {"size", "offset"}},
      {"CircleCollider2D", {"radius", "offset"}},
      {"EdgeCollider2D", {"points", "edgeRadius"}},
      {"PolygonCollider2D", {"points"}},
      {"MapTool", {"pathWidth", "routes"}},
      {"DrawRoutes", {"routes", "wrong"}},
  };
  return lengths;
}

// Every number in v (nested lists too) from canvas to world units.
void ScaleNumbers(json& v) {
  // Strings, objects and other values are left untouched, also inside lists.
  if (v.is_number()) {
    v = CanvasToWorld(v.get<double>());
  } else if (v.is_array()) {
    for (json& e : v) ScaleNumbers(e);
  }
}

// Only x and y are lengths on the canvas: in [256, 128, 5] the 5, a depth, stays as it is.
void ScaleFirstTwo(json& v) {
  if (!v.is_array()) return;
  for (size_t i = 0; i < v.size() && i < 2; ++i) ScaleNumbers(v[i]);
}

// A raw component of a world picture: its lengths to world units.
void ComponentToWorld(json& c) {
  const auto type = c.find("type");
  if (type == c.end() || !type->is_string()) return;
  if (*type == "CharacterAnimation") {
    // Position keys are [time, x, y]: only x and y are lengths.
    if (auto anims = c.find("animations"); anims != c.end() && anims->is_array())
      for (json& clip : *anims)
        if (auto tracks = clip.find("tracks"); clip.is_object() && tracks != clip.end() && tracks->is_array())
          for (json& track : *tracks) {
            // Other tracks, such as rotation, hold no lengths. In a position key [0.5, 256, 128]
            // the time 0.5 and anything after the third entry are kept.
            if (!track.is_object() || track.value("property", "") != "position") continue;
            if (auto keys = track.find("keys"); keys != track.end() && keys->is_array())
              for (json& key : *keys)
                if (key.is_array())
                  for (size_t i = 1; i < key.size() && i < 3; ++i) ScaleNumbers(key[i]);
          }
    return;
  }
  const auto lengths = WorldLengths().find(type->get<std::string>());
  if (lengths == WorldLengths().end()) return;
  for (const std::string& field : lengths->second)
    if (auto f = c.find(field); f != c.end()) ScaleNumbers(*f);
}

// The short keys that ExpandObject folds into the pose and the sprite component, then removes from
// the node. A new short key belongs here too, or it stays behind in the version 1 object.
const std::set<std::string>& CompactKeys() {
  static const std::set<std::string> keys = {"at", "size", "sprite", "color", "rotation"};
  return keys;
}

}  // namespace

namespace levelschema {
// A JSON Schema piece for exactly two numbers, the shape ReadPoint accepts.
json Point() {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
}
// A list of lists of points, as ReadStrokes takes it; empty lists are valid.
json Strokes() { return {{"type", "array"}, {"items", {{"type", "array"}, {"items", Point()}}}}; }
json Number(const char* description) { return {{"type", "number"}, {"description", description}}; }
}  // namespace levelschema

// Rounds the quotient to six decimals: 0.0078125 comes out as 0.007813.
json CanvasToWorld(double canvas) {
  const double world = canvas / kCanvasPerWorld;
  // Six decimals keep every canvas unit of a hand-written file exact enough
  // and the stored numbers short.
  const double rounded = std::round(world * 1e6) / 1e6;
  return rounded;
}

// Keeps the first error only, since later ones often follow from it. It returns false in every
// case, so that a caller can report and leave with a single return statement.
bool LevelExpansion::Fail(const std::string& where, const std::string& what) {
  if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
  return false;
}

// Moves the value out and erases the key, which keeps it from ending up among the controller's
// fields. A missing key and a stored null look the same to the caller: both give null.
json LevelExpansion::Take(const char* key) {
  const auto found = level.find(key);
  if (found == level.end()) return nullptr;
  json v = std::move(*found);
  level.erase(found);
  return v;
}

// Walks the path one name at a time and adds what is missing. For "Tree/Nest" it finds or adds
// Tree, gives it a children list if needed, then finds or adds Nest there. Among children of the
// same name the first is taken. The reference points into a JSON array, so it must not be used
// after a sibling has been added.
json& LevelExpansion::PictureObject(const std::string& path) {
  json* list = &pictureChildren();
  json* object = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    // The last name runs to the end of the path. For "Tree/Nest" the slashes are at 4 and, by this
    // min, 9; start then becomes 5 and 10, and 10 ends the loop.
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    object = nullptr;
    for (json& child : *list)
      if (child.is_object() && child.value("name", "") == name) {
        object = &child;
        break;
      }
    if (!object) {
      list->push_back({{"name", name}});
      object = &list->back();
    }
    start = slash + 1;
    if (start <= path.size()) {
      if (!object->contains("children")) (*object)["children"] = json::array();
      list = &(*object)["children"];
    }
  }
  return *object;
}

// In a world kind the picture lives under World/Picture. A pair already in the output, from the
// file's own children or an earlier call, is used again, so all objects land in the same list;
// otherwise the pair is added. In other kinds the root's children are the picture.
json& LevelExpansion::pictureChildren() {
  json& children = out["children"];
  if (!kind.world) return children;
  for (json& world : children)
    if (world.value("name", "") == "World")
      for (json& picture : world["children"])
        if (picture.value("name", "") == "Picture") return picture["children"];
  children.push_back({{"name", "World"}, {"children", {{{"name", "Picture"}, {"children", json::array()}}}}});
  return children.back()["children"][0]["children"];
}

// Finds the first component of the type or adds one that holds only its type. Adding another
// component to the same object may move the list, so the returned reference should be used before
// that.
json& LevelExpansion::ComponentOf(json& object, const std::string& type) {
  json& components = object["components"];
  if (!components.is_array()) components = json::array();
  for (json& c : components)
    if (c.is_object() && c.value("type", "") == type) return c;
  components.push_back({{"type", type}});
  return components.back();
}

// Must agree with where pictureChildren puts the objects: "Tree/Nest" becomes
// "#World/Picture/Tree/Nest" in a world kind and "#Tree/Nest" in others.
std::string LevelExpansion::PictureRef(const std::string& path) const {
  return (kind.world ? "#World/Picture/" : "#") + path;
}

json& LevelExpansion::RootComponent(const std::string& type) { return ComponentOf(out, type); }

bool LevelExpansion::ReadNumber(const json& v, const std::string& where, float& n) {
  if (!v.is_number()) return Fail(where, "expected a number, got " + engine::DescribeJson(v));
  n = v.get<float>();
  return true;
}

// Checks the shape and copies the numbers without converting them, so x and y are still canvas
// units. On failure they keep their old values.
bool LevelExpansion::ReadPoint(const json& v, const std::string& where, float& x, float& y) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return Fail(where, "expected a point [x, y], got " + engine::DescribeJson(v));
  x = v[0].get<float>();
  y = v[1].get<float>();
  return true;
}

// Checks and converts in one pass. An error names the exact point: "/level/solution/0/3" is the
// fourth point of the first stroke. On failure worldStrokes may be partly filled, so the caller
// has to drop it.
bool LevelExpansion::ReadStrokes(const json& v, const std::string& where, json& worldStrokes) {
  if (!v.is_array()) return Fail(where, "expected a list of strokes, got " + engine::DescribeJson(v));
  worldStrokes = json::array();
  for (size_t s = 0; s < v.size(); ++s) {
    const std::string at = where + "/" + std::to_string(s);
    if (!v[s].is_array())
      return Fail(at, "expected a stroke (a list of [x, y]), got " + engine::DescribeJson(v[s]));
    json stroke = json::array();
    for (size_t i = 0; i < v[s].size(); ++i) {
      float x = 0, y = 0;
      if (!ReadPoint(v[s][i], at + "/" + std::to_string(i), x, y)) return false;
      stroke.push_back({CanvasToWorld(x), CanvasToWorld(y)});
    }
    worldStrokes.push_back(std::move(stroke));
  }
  return true;
}

namespace {

// "animations": {"quest": [["Lion", "rotation", [[0, -3], [1.2, 3]]]]} as a
// CharacterAnimation. A clip is its list of tracks (it lasts until its last
// key) or {"duration": seconds, "tracks": [...]}; a track is [target,
// property, keys] or [target, property, keys, ease], or the component's own
// track object.
bool ExpandAnimations(LevelExpansion& x, const json& clips, const std::string& where, json& animation) {
  if (!clips.is_object())
    return x.Fail(where, "expected the clips by name, {\"quest\": {\"duration\": 1.2, \"tracks\": [...]}}");
  animation = {{"type", "CharacterAnimation"}, {"animations", json::array()}};
  for (auto clip = clips.begin(); clip != clips.end(); ++clip) {
    const std::string at = where + "/" + clip.key();
    json out;
    if (clip.value().is_array()) {
      // A list of tracks alone: the clip lasts until its last key.
      out = {{"tracks", clip.value()}};
      // Takes the largest time instead of the final entry, so the order of tracks and keys does
      // not matter: keys at 0, 1.2 and 0.6 give 1.2. Without a readable key the duration is 0.
      double last = 0;
      for (const json& t : clip.value())
        if (t.is_array() && t.size() >= 3 && t[2].is_array())
          for (const json& key : t[2])
            if (key.is_array() && !key.empty() && key[0].is_number())
              last = std::max(last, key[0].get<double>());
      out["duration"] = last;
    } else if (clip.value().is_object()) {
      out = clip.value();
    } else {
      return x.Fail(at, "expected the clip's tracks, or {\"duration\": seconds, \"tracks\": [...]}");
    }
    // Set after the clip's object is copied, so the key in the file wins over a "name" inside the
    // clip.
    out["name"] = clip.key();
    if (auto tracks = out.find("tracks"); tracks != out.end() && tracks->is_array())
      for (size_t i = 0; i < tracks->size(); ++i) {
        json& t = (*tracks)[i];
        if (!t.is_array()) continue;  // an object track is read as it is
        if (t.size() < 3 || t.size() > 4 || !t[0].is_string() || !t[1].is_string())
          return x.Fail(at + "/tracks/" + std::to_string(i),
                        "expected [target, property, keys] or [target, property, keys, ease]");
        // The new track copies its parts out of t before t is overwritten by it below.
        json track = {{"target", t[0]}, {"property", t[1]}, {"keys", t[2]}};
        if (t.size() == 4) track["ease"] = t[3];
        t = std::move(track);
      }
    animation["animations"].push_back(std::move(out));
  }
  return true;
}

// One picture object from version 2 to version 1, its children after it.
bool ExpandObject(LevelExpansion& x, json& node, const std::string& where, const std::string& path) {
  // Works on the node in place and calls itself for the children. `where` is the position in the
  // file, for error lines, while `path` is made of object names, for references.
  if (!node.is_object()) return x.Fail(where, "expected an object, got " + engine::DescribeJson(node));
  const auto name = node.find("name");
  if (name == node.end() || !name->is_string())
    return x.Fail(where + "/name", "every picture object needs a name");
  const std::string ref = path.empty() ? name->get<std::string>() : path + "/" + name->get<std::string>();
  // The kind sees the node as it was written, before the short keys are folded away, and can stop
  // the expansion by returning false.
  if (x.kind.expandNode && !x.kind.expandNode(x, node, x.PictureRef(ref))) return false;
  const bool world = x.kind.world;

  json sprite;  // the compact sprite's component, first of the object's
  if (node.contains("sprite"))
    sprite = {{"type", world ? "SpriteRenderer" : "Image"}, {"sprite", node["sprite"]}};
  if (node.contains("color")) {
    if (sprite.is_null())
      return x.Fail(where + "/color", "\"color\" colours the object's \"sprite\", which it lacks");
    sprite["color"] = node["color"];
  }
  json pose = json::object();
  const char* poseKey = world ? "transform" : "rect";
  // The raw pose is the starting point, so "at", "size" and "rotation" replace the same entries in
  // it and leave the others alone.
  if (auto raw = node.find(poseKey); raw != node.end()) pose = *raw;
  if (!pose.is_object())
    return x.Fail(where + "/" + poseKey, "expected an object, got " + engine::DescribeJson(pose));
  if (world && pose.contains("position")) {
    // A raw transform in a world picture is in canvas units too.
    ScaleFirstTwo(pose["position"]);
  }
  if (auto at = node.find("at"); at != node.end()) {
    float px = 0, py = 0;
    if (!x.ReadPoint(*at, where + "/at", px, py)) return false;
    // "at" was written in canvas units in either case; only a world picture needs converting, and
    // a rect takes the value as it is.
    if (world)
      pose["position"] = {CanvasToWorld(px), CanvasToWorld(py)};
    else
      pose["anchoredPosition"] = *at;
  }
  if (auto size = node.find("size"); size != node.end()) {
    float w = 0, h = 0;
    if (!x.ReadPoint(*size, where + "/size", w, h)) return false;
    // A rect has a size of its own. A world transform has none, so there the size goes to the
    // sprite component, and without a sprite it has nowhere to go.
    if (!world) {
      pose["sizeDelta"] = *size;
    } else if (sprite.is_null()) {
      return x.Fail(where + "/size",
                    "in this picture \"size\" sizes the object's \"sprite\", which it lacks");
    } else {
      sprite["size"] = {CanvasToWorld(w), CanvasToWorld(h)};
    }
  }
  if (auto rotation = node.find("rotation"); rotation != node.end()) pose["rotation"] = *rotation;
  // An object without any pose gets no empty block, but one the file wrote itself is kept even
  // when empty.
  if (!pose.empty() || node.contains(poseKey)) node[poseKey] = pose;
  for (const std::string& key : CompactKeys()) node.erase(key);

  json components = node.contains("components") ? node["components"] : json::array();
  if (!components.is_array())
    return x.Fail(where + "/components", "expected a list, got " + engine::DescribeJson(components));
  // The clips become a component before the loop below runs, so that their position keys are
  // converted to world units with the rest.
  if (auto clips = node.find("animations"); clips != node.end()) {
    json animation;
    if (!ExpandAnimations(x, *clips, where + "/animations", animation)) return false;
    components.insert(components.begin(), std::move(animation));
    node.erase("animations");
  }
  for (json& c : components) {
    if (!c.is_object()) continue;  // the builder reports it
    if (world) ComponentToWorld(c);
    // Level art does not catch touches unless it says so.
    if (c.value("type", "") == "Image" && !c.contains("raycastTarget")) c["raycastTarget"] = false;
  }
  if (!sprite.is_null()) {  // its size is in world units already
    if (sprite["type"] == "Image") sprite["raycastTarget"] = false;
    // The sprite joins after the loop because converting its size a second time would shrink it
    // again. Inserting at the front gives the final order: sprite, animation, then the listed
    // components.
    components.insert(components.begin(), sprite);
  }
  if (!components.empty()) node["components"] = std::move(components);

  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array())
      return x.Fail(where + "/children", "expected a list, got " + engine::DescribeJson(*children));
    // The names joined so far are passed down, so a Nest under Tree gets the path "Tree/Nest".
    for (size_t i = 0; i < children->size(); ++i)
      if (!ExpandObject(x, (*children)[i], where + "/children/" + std::to_string(i), ref)) return false;
  }
  return true;
}

// Images outside the picture (the root's own children) default the same way.
void ImagesQuiet(json& node) {
  // Changes only Images that say nothing about raycastTarget; a value the file gives, true or
  // false, is kept.
  if (!node.is_object()) return;
  if (auto components = node.find("components"); components != node.end() && components->is_array())
    for (json& c : *components)
      if (c.is_object() && c.value("type", "") == "Image" && !c.contains("raycastTarget"))
        c["raycastTarget"] = false;
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (json& child : *children) ImagesQuiet(child);
}

// The text at `key` of a JSON object, or "" (a name that is no string too).
std::string TextAt(const json& node, const char* key) {
  const auto it = node.is_object() ? node.find(key) : node.end();
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A template's world object and its children, from canvas to world units.
void TemplateObjectToWorld(json& node) {
  // Reads stored objects only: transform, components and children. The short keys of a level's
  // picture are not understood here.
  if (!node.is_object()) return;
  if (auto t = node.find("transform"); t != node.end() && t->is_object())
    if (auto position = t->find("position"); position != t->end()) ScaleFirstTwo(*position);
  if (auto components = node.find("components"); components != node.end() && components->is_array())
    for (json& c : *components)
      if (c.is_object()) ComponentToWorld(c);
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (json& child : *children) TemplateObjectToWorld(child);
}

// A template of version 2 ("template": true) is stored objects as in version
// 1, with its world (what lies under the root's "World", which scales it by
// 128) in canvas units like a level's picture.
bool ExpandTemplate(json& file, const std::string& fileName, std::string& errorLine) {
  // Only the value true marks a template; "template": false is an error, not a way to write a
  // level.
  if (file["template"] != true) {
    errorLine = fileName + ": /template: expected true, got " + engine::DescribeJson(file["template"]);
    return false;
  }
  for (const char* key : {"level", "picture"})
    if (file.contains(key)) {
      errorLine = fileName + ": /" + key + ": a template holds stored objects, not a level's \"" + key + "\"";
      return false;
    }
  // The marker goes and the version becomes 1, as the result is now plain stored objects. This
  // comes after the checks, so a rejected file stays unchanged.
  file.erase("template");
  file["version"] = 1;
  // Only what lies under a root child named World is converted. World's own transform and any
  // objects beside it keep their numbers.
  if (auto children = file.find("children"); children != file.end() && children->is_array())
    for (json& child : *children)
      if (TextAt(child, "name") == "World")
        if (auto inner = child.find("children"); inner != child.end() && inner->is_array())
          for (json& object : *inner) TemplateObjectToWorld(object);
  return true;
}

// Cuts the folders and the last extension: "levels/bridge.v2.json" gives "bridge.v2".
std::string StemOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  std::string stem = slash == std::string::npos ? file : file.substr(slash + 1);
  if (const size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  return stem;
}

// {"en": "...", "es": "..."} as the LevelText list of LevelFacts; the
// English line is required.
bool ExpandTexts(LevelExpansion& x, const json& texts, const std::string& key, const std::string& what,
                 json& out) {
  const std::string where = "/level/" + key;
  if (!texts.is_object() || texts.empty())
    return x.Fail(where, "expected the " + what + " in each language, {\"en\": \"...\", \"es\": \"...\"}");
  out = json::array();
  // The JSON object hands out its keys in alphabetical order, so the list is sorted by language,
  // whatever order the file uses.
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    if (!it.value().is_string() || it.value().get<std::string>().empty())
      return x.Fail(where + "/" + it.key(), "expected the " + what + "'s text");
    out.push_back({{"language", it.key()}, {"text", it.value()}});
  }
  if (!texts.contains("en")) return x.Fail(where, "the English " + what + " (\"en\") is missing");
  return true;
}

bool ExpandQuestion(LevelExpansion& x, const json& question, json& controller) {
  if (question.is_null()) return true;
  json texts;
  if (!ExpandTexts(x, question, "question", "question", texts)) return false;
  // ExpandTexts has already made sure that "en" exists, which reading a const JSON object by key
  // requires. The English text is stored twice: here as the controller's levelComment and in the
  // list of LevelFacts.
  controller["levelComment"] = question["en"];
  x.RootComponent("LevelFacts")["questions"] = std::move(texts);
  return true;
}

// The line the failure mark shows on this level in place of its kind's.
bool ExpandCue(LevelExpansion& x, const json& cue) {
  if (cue.is_null()) return true;
  json texts;
  if (!ExpandTexts(x, cue, "cue", "cue", texts)) return false;
  // RootComponent returns the LevelFacts that the question may already have made, so question, cue
  // and idea share one component.
  x.RootComponent("LevelFacts")["cues"] = std::move(texts);
  return true;
}

// Stroke lists are converted to world units, while "rest" and "wrongRest" are passed on as
// written. The LevelSolution component is made only when the level gives at least one of the four
// keys; if the kind has already added one, the keys given here replace its values.
bool ExpandSolution(LevelExpansion& x) {
  json solution = json::object();
  for (const char* key : {"solution", "wrong"}) {
    json v = x.Take(key);
    if (v.is_null()) continue;
    json world;
    if (!x.ReadStrokes(v, std::string("/level/") + key, world)) return false;
    solution[key] = std::move(world);
  }
  for (const char* key : {"rest", "wrongRest"})
    if (json v = x.Take(key); !v.is_null()) solution[key] = std::move(v);
  if (!solution.empty()) {
    json& c = x.RootComponent("LevelSolution");
    for (auto it = solution.begin(); it != solution.end(); ++it) c[it.key()] = it.value();
  }
  return true;
}

}  // namespace

// Refuses a kind without a name or controller and one whose name is taken, so the first
// registration of a name stands.
bool LevelFormats::Register(LevelFormatKind kind) {
  if (kind.name.empty() || kind.controller.empty() || Find(kind.name)) return false;
  Kinds().push_back(std::move(kind));
  return true;
}

// The pointer leads into the registry's vector, and a later Register may move its elements. It
// should be fetched again after that instead of kept.
const LevelFormatKind* LevelFormats::Find(const std::string& name) {
  for (const LevelFormatKind& k : Kinds())
    if (k.name == name) return &k;
  return nullptr;
}

std::vector<const LevelFormatKind*> LevelFormats::All() {
  std::vector<const LevelFormatKind*> all;
  for (const LevelFormatKind& k : Kinds()) all.push_back(&k);
  return all;
}

// A level is built in `out` and replaces `file` only on success, so after a failure the caller
// still has the file as it was, with errorLine set.
bool LevelFormats::Expand(json& file, const std::string& fileName, std::string& errorLine) {
  if (file.contains("template")) return ExpandTemplate(file, fileName, errorLine);
  static const std::set<std::string> topKeys = {"version", "base",     "name",       "level",
                                                "picture", "children", "components", "rect"};
  // An unknown key is an error, so a misspelt "pictures" is reported instead of leaving the level
  // without its picture.
  for (auto it = file.begin(); it != file.end(); ++it)
    if (!topKeys.count(it.key())) {
      errorLine =
          fileName + ": /" + it.key() +
          ": not a key of a level file (version, base, name, level, picture, children, components, rect)";
      return false;
    }
  const auto levelIt = file.find("level");
  if (levelIt == file.end() || !levelIt->is_object()) {
    errorLine = fileName + ": /level: a level file of version 2 needs its \"level\" block";
    return false;
  }
  // A working copy: the steps below take keys out of it, while the file itself stays whole.
  json level = *levelIt;
  const std::string kindName = level.value("kind", std::string());
  const LevelFormatKind* kind = Find(kindName);
  if (!kind) {
    std::string names;
    for (const LevelFormatKind& k : Kinds()) names += (names.empty() ? "" : ", ") + k.name;
    errorLine = fileName + ": /level/kind: " +
                (kindName.empty() ? std::string("missing") : "\"" + kindName + "\" is not a kind") +
                " (kinds: " + names + ")";
    return false;
  }
  // Otherwise "kind" would be left over at the end and be written to the controller as a field.
  level.erase("kind");

  json out = {{"version", 1}, {"name", StemOf(fileName)}};
  if (file.contains("name")) out["name"] = file["name"];
  out["base"] = file.contains("base") ? file["base"] : json(kind->base);
  // An empty base means none, so a file can write "base": "" to go without the one its kind would
  // give it.
  if (out["base"].is_string() && out["base"].get<std::string>().empty()) out.erase("base");
  if (file.contains("rect")) out["rect"] = file["rect"];
  // The controller has to be the first component: its fields are written to index 0 further down,
  // and RootComponent appends after it.
  out["components"] = {{{"type", kind->controller}}};
  out["children"] = json::array();
  if (file.contains("children")) {
    if (!kind->world) {
      errorLine =
          fileName + ": /children: the picture is the level's children here; list them in \"picture\"";
      return false;
    }
    out["children"] = file["children"];
    if (!out["children"].is_array()) {
      errorLine = fileName + ": /children: expected a list";
      return false;
    }
    for (json& child : out["children"]) ImagesQuiet(child);
  }

  // The fields are gathered apart from the controller component, because RootComponent may add to
  // the component list meanwhile and move the controller in memory.
  json controllerFields = json::object();
  LevelExpansion x(*kind, level, out, controllerFields, fileName);
  // Written only when the controller has such a field, so that others do not get a key they cannot
  // read.
  if (!kind->levelType.empty() && HasField(kind->controller, "levelType"))
    controllerFields["levelType"] = kind->levelType;
  if (!ExpandQuestion(x, x.Take("question"), controllerFields) || !ExpandCue(x, x.Take("cue"))) {
    errorLine = x.error();
    return false;
  }
  if (json idea = x.Take("idea"); !idea.is_null()) {
    if (!idea.is_string()) {
      x.Fail("/level/idea", "expected one line of text: why the riddle is fun");
      errorLine = x.error();
      return false;
    }
    x.RootComponent("LevelFacts")["idea"] = idea;
  }
  // What the level names to keep clear at the reveal, and its reactions to
  // wrong answers (a reaction's text may be {"en": ..., "es": ...}).
  if (json payoff = x.Take("payoff"); !payoff.is_null()) x.RootComponent("LevelPayoff")["objects"] = payoff;
  if (json reactions = x.Take("reactions"); !reactions.is_null()) {
    if (reactions.is_array())
      for (json& r : reactions)
        if (r.is_object() && r.contains("text") && r["text"].is_object()) {
          // {"en": "Ouch", "es": "Ay"} becomes a list of language and text pairs. A text that is a
          // plain string is kept as it is.
          json texts = json::array();
          for (auto it = r["text"].begin(); it != r["text"].end(); ++it)
            texts.push_back({{"language", it.key()}, {"text", it.value()}});
          r["text"] = std::move(texts);
        }
    x.RootComponent("LevelReactions")["reactions"] = std::move(reactions);
  }
  // Tutorial flags go to the controller once it stores them.
  for (const char* flag : {"tutorial", "hintLesson"})
    if (json v = x.Take(flag); !v.is_null() && HasField(kind->controller, flag)) controllerFields[flag] = v;

  // The picture first, so the kind's facts land on the objects it holds.
  json picture = file.contains("picture") ? file["picture"] : json::array();
  if (!picture.is_array()) {
    errorLine = fileName + ": /picture: expected a list of objects";
    return false;
  }
  // Objects are expanded while still in the local list, so one that fails never reaches the
  // output.
  for (size_t i = 0; i < picture.size(); ++i)
    if (!ExpandObject(x, picture[i], "/picture/" + std::to_string(i), "")) {
      errorLine = x.error();
      return false;
    }
  json& children = x.pictureChildren();
  // Objects of the file's picture go after whatever the list holds by now, such as those of a
  // World/Picture the file's children brought along.
  for (json& object : picture) children.push_back(std::move(object));

  // The kind goes first and can take its own keys out of the level block, and it finds the picture
  // already expanded. The solution follows, and both must be done before the leftovers are read.
  if ((kind->expandLevel && !kind->expandLevel(x)) || !ExpandSolution(x)) {
    errorLine = x.error();
    return false;
  }
  // What is left are the controller's own stored fields.
  for (auto it = level.begin(); it != level.end(); ++it) controllerFields[it.key()] = it.value();
  // Leftover keys were merged last, so one with the same name as a field set earlier, such as
  // levelType, wins here.
  json& controller = out["components"][0];
  for (auto it = controllerFields.begin(); it != controllerFields.end(); ++it)
    controller[it.key()] = it.value();
  if (file.contains("components")) {
    if (!file["components"].is_array()) {
      errorLine = fileName + ": /components: expected a list";
      return false;
    }
    // The file's own components are appended as they are. They are not merged with one of the same
    // type that was made above.
    for (const json& c : file["components"]) out["components"].push_back(c);
  }
  if (out["children"].empty()) out.erase("children");
  file = std::move(out);
  return true;
}

namespace {

const bool kRegistered = [] {
  // Runs during static initialisation, so version 2 files are expanded without any call from the
  // game's start-up code. The lambda only gives the constant a value to hold.
  engine::RegisterStoredExpansion(2, LevelFormats::Expand);
  return true;
}();

}  // namespace
