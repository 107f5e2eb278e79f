/*
 * Builds one JSON Schema text covering both level file versions, from what is registered when it
 * runs, so components and level kinds must be registered before LevelSchemaText is called. The
 * helpers above it return schema fragments that point at each other by name through "$defs", which
 * is how objects can nest to any depth. LevelSchemaText makes the component definitions first and
 * keeps their field lists, since each kind's level block also accepts its controller's fields. It
 * then adds one conditional case per kind and picks the file's shape by its version. Ordered JSON
 * is used throughout, so keys come out in the order they are added here.
 */
#include "game/levels/format/LevelSchema.h"

#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/Layers.h"
#include "engine/res/FieldSchema.h"
#include "engine/res/JsonLayout.h"
#include "engine/res/StoredPose.h"
#include "game/levels/format/LevelFormat.h"

namespace {

using ojson = nlohmann::ordered_json;

// The name goes into the JSON pointer unescaped, so it must hold no "/" or "~", and
// LevelSchemaText must add a definition under exactly this name or the reference resolves to
// nothing.
ojson Ref(const std::string& def) { return {{"$ref", "#/$defs/" + def}}; }
ojson ListOf(const ojson& item) { return {{"type", "array"}, {"items", item}}; }
// The two JSON types differ in how they store objects, so the value goes through text. Keys arrive
// sorted, because nlohmann::json has already dropped their written order.
ojson FromJson(const nlohmann::json& j) { return ojson::parse(j.dump()); }

// The schema of a registered component's stored fields; null for a type
// that cannot be made on its own.
ojson ComponentSchema(const engine::ComponentInfo& info, std::vector<std::string>& required) {
  if (!info.make) return nullptr;
  // A throwaway instance is needed because the field list is read from a live component.
  std::unique_ptr<engine::Component> c = info.make();
  if (!c) return nullptr;
  ojson s = engine::FieldsSchema(*c, required);
  ojson properties = {{"type", {{"const", info.name}}},
                      {"enabled", {{"type", "boolean"}}},
                      {"remove", {{"type", "boolean"}}}};
  // The component's own fields follow the three keys above; a field that shares a name with one of
  // them would replace its schema.
  for (auto it = s["properties"].begin(); it != s["properties"].end(); ++it)
    properties[it.key()] = it.value();
  ojson out = {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
  // Required references are only described, not put in a JSON "required" list, because a level may
  // leave out what its template sets. Two names "a" and "b" read "a, b".
  if (!required.empty()) {
    std::string names;
    for (const std::string& r : required) names += (names.empty() ? "" : ", ") + r;
    out["description"] = "Required references (a template may set them): " + names;
  }
  return out;
}

// Required fields are collected into a list that is thrown away, so a pose may be written with any
// subset of its keys; unknown keys are refused.
ojson PoseSchema(const std::function<void(engine::FieldVisitor&)>& fields) {
  std::vector<std::string> none;
  ojson s = engine::FieldsSchema(fields, none);
  s["additionalProperties"] = false;
  return s;
}

// A layer is written as a name or as a number from 0 to 31. Slots with no name are left out of the
// names but still pass as numbers.
ojson Layers() {
  ojson names = ojson::array();
  for (int layer = 0; layer < 32; ++layer)
    if (const std::string name = engine::LayerMask::LayerToName(layer); !name.empty()) names.push_back(name);
  return {{"anyOf", {{{"enum", names}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}};
}

// Keys every level block may hold, whatever its kind.
ojson CommonLevelKeys(const ojson& kinds) {
  const ojson strokes = FromJson(levelschema::Strokes());
  const ojson rests = ListOf(ListOf({{"type", "integer"}, {"minimum", 0}}));
  // Nothing here makes a key mandatory: "en" is demanded only once "question" or "cue" is present,
  // and "play" only inside a reaction.
  return {
      {"kind", {{"enum", kinds}}},
      {"question",
       {{"type", "object"},
        {"description", "the question in each language; English is required"},
        {"additionalProperties", {{"type", "string"}, {"minLength", 1}}},
        {"required", {"en"}}}},
      {"cue",
       {{"type", "object"},
        {"description", "the line shown with the failure mark, in each language, in place of the kind's"},
        {"additionalProperties", {{"type", "string"}, {"minLength", 1}}},
        {"required", {"en"}}}},
      {"tutorial", {{"type", "boolean"}, {"description", "teaches the kind with the animated hand"}}},
      {"hintLesson", {{"type", "boolean"}, {"description", "shows the hint button's lesson"}}},
      {"idea", {{"type", "string"}, {"description", "one line: why the riddle is fun"}}},
      {"solution", strokes},
      {"rest", rests},
      {"wrong", strokes},
      {"wrongRest", rests},
      {"payoff",
       {{"type", "array"},
        {"description", "objects the win mark and effects keep clear of: \"Mouse\" or \"Character/Lion\""},
        {"items", {{"type", "string"}, {"minLength", 1}}}}},
      {"reactions",
       {{"type", "array"},
        {"description", "answers to wrong attempts the level recognises"},
        {"items",
         {{"type", "object"},
          {"properties",
           {{"item", {{"type", "string"}, {"description", "the dragged item's name"}}},
            {"target", {{"type", "string"}, {"description", "the object it lands on; empty: anywhere"}}},
            {"play", {{"type", "string"}, {"description", "a clip of the level's animation"}}},
            {"text",
             {{"type", "object"},
              {"description", "a short line in each language"},
              {"additionalProperties", {{"type", "string"}}}}},
            {"sound", {{"type", "string"}, {"pattern", "^[a-z0-9_]+$"}}}}},
          {"required", {"play"}},
          {"additionalProperties", false}}}}},
  };
}

ojson PictureObject() {
  const ojson point = FromJson(levelschema::Point());
  // Only the length is checked: three or four entries pass, two or five fail, and the entries' own
  // types are left open.
  const ojson track = {{"type", "array"},
                       {"description", "[target, property, keys] or [target, property, keys, ease]"},
                       {"minItems", 3},
                       {"maxItems", 4}};
  // A clip is either a bare list of tracks or an object that can add a duration. Only in the
  // object form may a track itself be an object, whose contents are not checked.
  const ojson clip = {{"anyOf",
                       {ListOf(track),
                        {{"type", "object"},
                         {"properties",
                          {{"duration", {{"type", "number"}}},
                           {"tracks", ListOf({{"anyOf", {track, {{"type", "object"}}}}})}}},
                         {"additionalProperties", false}}}}};
  return {{"type", "object"},
          {"required", {"name"}},
          {"properties",
           {{"name", {{"type", "string"}}},
            {"at", point},
            {"size", point},
            {"sprite", {{"type", "string"}, {"description", "levels/<svg> or emoji:<character>"}}},
            {"color", {{"anyOf", {{{"type", "string"}}, ListOf({{"type", "number"}})}}}},
            {"rotation", {{"type", "number"}}},
            {"item",
             {{"anyOf", {{{"const", true}}, {{"type", "object"}}}},
              {"description", "a move item the player drags"}}},
            {"target", {{"type", "integer"}, {"description", "a move target, by id"}}},
            {"box", point},
            {"symbol",
             {{"type", "string"},
              {"description", "badge shown with shape marks on: star, heart, ... or a sprite"}}},
            {"animations", {{"type", "object"}, {"additionalProperties", clip}}},
            {"layer", Layers()},
            {"active", {{"type", "boolean"}}},
            {"remove", {{"type", "boolean"}}},
            {"rect", Ref("rect")},
            {"transform", Ref("transform")},
            {"components", ListOf(Ref("component"))},
            {"children", ListOf(Ref("pictureObject"))}}},
          {"additionalProperties", false}};
}

// Unlike a picture object, a stored one needs no name, and compact keys such as "at" or "sprite"
// are refused.
ojson StoredObject() {
  return {{"type", "object"},
          {"properties",
           {{"version", {{"type", "integer"}}},
            {"base", {{"type", "string"}}},
            {"name", {{"type", "string"}}},
            {"active", {{"type", "boolean"}}},
            {"layer", Layers()},
            {"remove", {{"type", "boolean"}}},
            {"rect", Ref("rect")},
            {"transform", Ref("transform")},
            {"components", ListOf(Ref("component"))},
            {"children", ListOf(Ref("storedObject"))}}},
          {"additionalProperties", false}};
}

}  // namespace

std::string LevelSchemaText() {
  ojson defs = ojson::object();
  ojson componentNames = ojson::array();
  ojson componentCases = ojson::array();
  std::map<std::string, ojson> controllerFields;
  for (const std::string& name : engine::ComponentRegistry::Names()) {
    const engine::ComponentInfo* info = engine::ComponentRegistry::Find(name);
    std::vector<std::string> required;
    ojson s = info ? ComponentSchema(*info, required) : ojson();
    // A type skipped here is missing from the "type" enum too, so a file that uses it as a
    // component fails.
    if (s.is_null()) continue;
    componentNames.push_back(name);
    componentCases.push_back(
        {{"if", {{"properties", {{"type", {{"const", name}}}}}}}, {"then", Ref("component." + name)}});
    // Copied before the move below empties s.
    controllerFields[name] = s["properties"];
    defs["component." + name] = std::move(s);
  }
  // The enum rejects unknown types, which would match no case and so go unchecked. "type" must be
  // required because an "if" on a missing property counts as true, which would apply every
  // component's case at once.
  defs["component"] = {{"type", "object"},
                       {"required", {"type"}},
                       {"properties", {{"type", {{"enum", componentNames}}}}},
                       {"allOf", componentCases}};
  // The pose is a temporary that dies with this statement, so nothing may keep a reference to its
  // fields.
  defs["rect"] = PoseSchema([](engine::FieldVisitor& v) { engine::RectPose().Fields(v); });
  defs["transform"] = PoseSchema([](engine::FieldVisitor& v) { engine::PlainPose().Fields(v); });
  defs["pictureObject"] = PictureObject();
  defs["storedObject"] = StoredObject();

  // The level block: the common keys, the kind's own and its controller's
  // stored fields; nothing else.
  ojson kinds = ojson::array();
  for (const LevelFormatKind* k : LevelFormats::All()) kinds.push_back(k->name);
  const ojson common = CommonLevelKeys(kinds);
  ojson levelCases = ojson::array();
  for (const LevelFormatKind* k : LevelFormats::All()) {
    // The common keys are copied into each case because "additionalProperties" sees only the
    // "properties" beside it; without the copy, "question" would be refused.
    ojson properties = common;
    for (auto it = k->keys.begin(); it != k->keys.end(); ++it) properties[it.key()] = FromJson(it.value());
    // Controller fields only fill names still free, so the kind's own schema wins over a stored
    // field of the same name. The component keys "type", "enabled" and "remove" are skipped, as a
    // level block is not a component.
    if (const auto fields = controllerFields.find(k->controller); fields != controllerFields.end())
      for (auto it = fields->second.begin(); it != fields->second.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "remove" &&
            !properties.contains(it.key()))
          properties[it.key()] = it.value();
    levelCases.push_back({{"if", {{"properties", {{"kind", {{"const", k->name}}}}}}},
                          {"then", {{"properties", properties}, {"additionalProperties", false}}}});
  }
  // The common properties apply here as well as in the matching case, so a kind that redefines a
  // common key can narrow it but not loosen it.
  defs["level"] = {{"type", "object"}, {"required", {"kind"}}, {"properties", common}, {"allOf", levelCases}};
  defs["levelFile"] = {{"type", "object"},
                       {"required", {"version", "level"}},
                       {"properties",
                        {{"version", {{"const", 2}}},
                         {"base", {{"type", "string"}}},
                         {"name", {{"type", "string"}}},
                         {"level", Ref("level")},
                         {"picture", ListOf(Ref("pictureObject"))},
                         {"children", ListOf(Ref("storedObject"))},
                         {"components", ListOf(Ref("component"))},
                         {"rect", Ref("rect")}}},
                       {"additionalProperties", false}};

  // Version 2 goes to levelFile and any other version, such as 1, to storedObject. A file without
  // a version would pass the "if", but the "required" above it already fails it.
  const ojson schema = {
      {"$schema", "https://json-schema.org/draft/2020-12/schema"},
      {"title", "Touch Riddles level file"},
      {"description", "Assets/Resources/Levels/Level<N>.json; docs/levels.md explains the keys"},
      {"type", "object"},
      {"required", {"version"}},
      {"if", {{"properties", {{"version", {{"const", 2}}}}}}},
      {"then", Ref("levelFile")},
      {"else", Ref("storedObject")},
      {"$defs", defs},
  };
  return engine::WriteJsonLayout(schema);
}
