// How scan levels are written in level files of version 2. A plain scan
// level's picture holds its hidden objects as they are; a find-items level
// states its items once, as one sprite, size and hit radius with a list of
// places:
//
//   "level": {"kind": "find-items",
//             "find": {"name": "Egg", "sprite": "emoji:🥚", "size": [70, 70], "radius": 42,
//                      "at": [[-175, 55, -15], [25, -45, 10], [232, 5, 20, [64, 64]]]}}
//
// Each place is [x, y], [x, y, rotation] or [x, y, rotation, size]; the
// items become Picture/Items/<name><1..N> on the PassPoint layer and the
// controller's FindItem list.
#include "game/levels/format/LevelFormat.h"

namespace {

using nlohmann::json;

bool ExpandFindItems(LevelExpansion& x) {
  json find = x.Take("find");
  if (find.is_null()) return true;
  if (!find.is_object())
    return x.Fail("/level/find", "expected {\"name\", \"sprite\", \"size\", \"radius\", \"at\"}");
  for (auto it = find.begin(); it != find.end(); ++it)
    if (it.key() != "name" && it.key() != "sprite" && it.key() != "size" && it.key() != "radius" &&
        it.key() != "at")
      return x.Fail("/level/find/" + it.key(), "not a key of \"find\" (name, sprite, size, radius, at)");
  const std::string name = find.value("name", std::string("Item"));
  if (!find.contains("sprite") || !find["sprite"].is_string())
    return x.Fail("/level/find/sprite", "the items' sprite is missing");
  float w = 0, h = 0, radius = 0;
  if (!x.ReadPoint(find.value("size", json()), "/level/find/size", w, h)) return false;
  if (!x.ReadNumber(find.value("radius", json()), "/level/find/radius", radius)) return false;
  const json& places = find.value("at", json());
  if (!places.is_array() || places.empty())
    return x.Fail("/level/find/at", "expected the list of the items' places, [x, y] or [x, y, rotation]");
  json refs = json::array();
  for (size_t i = 0; i < places.size(); ++i) {
    const std::string where = "/level/find/at/" + std::to_string(i);
    const json& p = places[i];
    if (!p.is_array() || p.size() < 2 || p.size() > 4 || !p[0].is_number() || !p[1].is_number() ||
        (p.size() > 2 && !p[2].is_number()))
      return x.Fail(where, "expected [x, y], [x, y, rotation] or [x, y, rotation, [w, h]]");
    json rect = {{"anchoredPosition", {p[0], p[1]}}, {"sizeDelta", {w, h}}};
    if (p.size() > 2) rect["rotation"] = p[2];
    if (p.size() > 3) {
      float iw = 0, ih = 0;
      if (!x.ReadPoint(p[3], where + "/3", iw, ih)) return false;
      rect["sizeDelta"] = p[3];
    }
    const std::string path = "Picture/Items/" + name + std::to_string(i + 1);
    json& item = x.PictureObject(path);
    item["layer"] = "PassPoint";
    item["rect"] = std::move(rect);
    item["components"] = {{{"type", "Image"}, {"sprite", find["sprite"]}, {"raycastTarget", false}},
                          {{"type", "CircleCollider2D"}, {"radius", radius}}};
    refs.push_back(x.PictureRef(path));
  }
  x.controller["FindItem"] = std::move(refs);
  return true;
}

const bool kScan = LevelFormats::Register({
    .name = "scan",
    .controller = "ScanLevelController",
    .base = "Templates/ScanPictureLevel",
    .levelType = "Scan",
});

const bool kFindItems = LevelFormats::Register({
    .name = "find-items",
    .controller = "ScanLevelController",
    .base = "Templates/FindItemsLevel",
    .levelType = "Scan",
    .expandLevel = ExpandFindItems,
    .keys = {{"find",
              {{"type", "object"},
               {"properties",
                {{"name", {{"type", "string"}}},
                 {"sprite", {{"type", "string"}}},
                 {"size", levelschema::Point()},
                 {"radius", levelschema::Number("hit radius, canvas units")},
                 {"at",
                  {{"type", "array"}, {"items", {{"type", "array"}, {"minItems", 2}, {"maxItems", 4}}}}}}},
               {"required", {"sprite", "size", "radius", "at"}},
               {"additionalProperties", false}}}},
});

}  // namespace
