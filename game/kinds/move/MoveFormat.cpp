// How move levels are written in level files of version 2: a picture
// object the player drags says "item", one it must be dropped on says
// "target" with its id; each gets its layer, its box collider (the
// object's size, or "box") and its controller component:
//
//   {"name": "Crown", "at": [0, -200], "size": [110, 110], "sprite": "emoji:👑", "item": true}
//   {"name": "Lion", "at": [200, 95], "size": [170, 170], "sprite": "emoji:🦁", "target": 0, "box": [170,
//   190]}
//
// "item" may hold the item's own fields ({"ItemId": 1, "IsRightItem": true}).
// Any object may say "symbol": "star", a badge it shows while the
// shape-marks switch is on, for items and targets matched by colour.
// The controller's MoveItem list is the items in the order the picture
// lists them, unless the level block names it; Anim defaults to
// "#Character", Hint to "#Hint" when the picture has one, and with WinPos
// given CheatWinPos to it and CheatWinItem to the first item.
#include "engine/res/StoredJson.h"
#include "game/levels/format/LevelFormat.h"

namespace {

using nlohmann::json;

// "symbol": the badge that tells an object matched by colour apart while
// the shape-marks switch is on (ShapeSymbol). A bare name ("star") is one
// of the game's symbols, Assets/Sprites/symbols; anything else a sprite.
bool ExpandSymbol(LevelExpansion& x, json& node, const std::string& ref) {
  if (!node.contains("symbol")) return true;
  const json symbol = node["symbol"];
  node.erase("symbol");
  if (!symbol.is_string() || symbol.get<std::string>().empty())
    return x.Fail(ref + "/symbol", "expected a symbol or sprite name, got " + engine::DescribeJson(symbol));
  std::string sprite = symbol.get<std::string>();
  if (sprite.find_first_of("/:") == std::string::npos) sprite = "symbols/" + sprite;
  json& components = node["components"];
  if (!components.is_array()) components = json::array();
  components.push_back({{"type", "ShapeSymbol"}, {"symbol", sprite}});
  return true;
}

bool ExpandMoveNode(LevelExpansion& x, json& node, const std::string& ref) {
  if (ref == "#Hint") x.scratch["hasHint"] = true;
  if (!ExpandSymbol(x, node, ref)) return false;
  const bool isItem = node.contains("item");
  const bool isTarget = node.contains("target");
  json box = node.contains("box") ? node["box"] : json();
  node.erase("box");
  if (!isItem && !isTarget) {
    if (!box.is_null())
      return x.Fail(ref + "/box", "\"box\" sizes the collider of an \"item\" or \"target\"");
    return true;
  }
  if (isItem && isTarget) return x.Fail(ref, "an object is an \"item\" or a \"target\", not both");
  if (box.is_null())
    box =
        node.contains("size") ? node["size"] : node.value("rect", json::object()).value("sizeDelta", json());
  float w = 0, h = 0;
  if (!x.ReadPoint(box, ref + "/box", w, h)) return false;
  json controller;
  if (isItem) {
    json item = node["item"];
    node.erase("item");
    if (item.is_boolean() && item.get<bool>()) item = json::object();
    if (!item.is_object())
      return x.Fail(ref + "/item", "expected true or the item's fields, got " + engine::DescribeJson(item));
    controller = {{"type", "LevelMoveItemController"}};
    for (auto it = item.begin(); it != item.end(); ++it) controller[it.key()] = it.value();
    x.scratch["items"].push_back(ref);
  } else {
    const json id = node["target"];
    node.erase("target");
    if (!id.is_number_integer())
      return x.Fail(ref + "/target", "expected the target's id, got " + engine::DescribeJson(id));
    controller = {{"type", "LevelMovePointController"}, {"id", id}};
  }
  if (!node.contains("layer")) node["layer"] = isItem ? "MoveItem" : "PassBox";
  json& components = node["components"];
  if (!components.is_array()) components = json::array();
  components.push_back({{"type", "BoxCollider2D"}, {"size", {w, h}}});
  components.push_back(std::move(controller));
  return true;
}

// The references every move level makes alike, when the level leaves them
// out: the animated object is Character, the hint the picture's Hint, and
// the developer panel's win drops the first item where the answer sits.
bool ExpandMoveLevel(LevelExpansion& x) {
  json& level = x.level;
  const json items = x.scratch.value("items", json::array());
  if (!level.contains("MoveItem") && !items.empty()) level["MoveItem"] = items;
  if (!level.contains("Anim")) level["Anim"] = "#Character";
  if (!level.contains("Hint") && x.scratch.value("hasHint", false)) level["Hint"] = "#Hint";
  if (level.contains("WinPos")) {
    if (!level.contains("CheatWinPos")) level["CheatWinPos"] = level["WinPos"];
    const json& moveItems = level.value("MoveItem", json::array());
    if (!level.contains("CheatWinItem") && moveItems.is_array() && !moveItems.empty())
      level["CheatWinItem"] = moveItems[0];
  }
  return true;
}

constexpr const char* kMoveBase = "Templates/MoveRiddle";

const bool kMove = LevelFormats::Register({.name = "move",
                                           .controller = "MoveLevelController",
                                           .base = kMoveBase,
                                           .levelType = "Move",
                                           .expandLevel = ExpandMoveLevel,
                                           .expandNode = ExpandMoveNode});
const bool kMultiMove = LevelFormats::Register({.name = "multi-move",
                                                .controller = "MultiMoveLevelController",
                                                .base = kMoveBase,
                                                .levelType = "Move",
                                                .expandLevel = ExpandMoveLevel,
                                                .expandNode = ExpandMoveNode});
const bool kMultiSort = LevelFormats::Register({.name = "multi-sort",
                                                .controller = "MoveMultiSortLevelController",
                                                .base = kMoveBase,
                                                .levelType = "Move",
                                                .expandLevel = ExpandMoveLevel,
                                                .expandNode = ExpandMoveNode});

}  // namespace
