// How erase levels are written in level files of version 2: the pass points
// a rub must cross, as a list of positions in the picture.
//
//   "level": {"kind": "erase", "passPoints": [[-115, -26], [0, -6], [115, -26]],
//             "cover": {"sprite": "levels/fog", "at": [0, -13], "size": [435, 352]},
//             "hintLine": [[-173, -32], [0, -6], [173, -26]], "finger": [-141, -77]}
//
// Each pass point becomes Points/Point<i> (a circle on the PassPoint layer,
// radius "passRadius", default 23 canvas units) and the controller's Point
// list; "cover" is the picture rubbed away (Base/Cover), "hintLine" and
// "finger" the hint's line and where its finger starts.
#include "game/levels/format/LevelFormat.h"

namespace {

using nlohmann::json;

constexpr float kDefaultPassRadius = 0.18f * kCanvasPerWorld;

bool ExpandErase(LevelExpansion& x) {
  float radius = kDefaultPassRadius;
  if (json r = x.Take("passRadius"); !r.is_null() && !x.ReadNumber(r, "/level/passRadius", radius))
    return false;
  if (json cover = x.Take("cover"); !cover.is_null()) {
    if (!cover.is_object() || !cover.contains("sprite"))
      return x.Fail("/level/cover", "expected {\"sprite\": ..., \"at\": [x, y], \"size\": [w, h]}");
    json& object = x.PictureObject("Base/Cover");
    json& image = LevelExpansion::ComponentOf(object, "MaskedImage");
    image["sprite"] = cover["sprite"];
    for (auto it = cover.begin(); it != cover.end(); ++it) {
      if (it.key() == "sprite") continue;
      float cx = 0, cy = 0;
      if ((it.key() != "at" && it.key() != "size") ||
          !x.ReadPoint(it.value(), "/level/cover/" + it.key(), cx, cy))
        return x.Fail("/level/cover/" + it.key(), "expected \"at\": [x, y] or \"size\": [w, h]");
      if (it.key() == "at")
        object["transform"]["position"] = {CanvasToWorld(cx), CanvasToWorld(cy)};
      else
        image["size"] = {CanvasToWorld(cx), CanvasToWorld(cy)};
    }
  }
  if (json line = x.Take("hintLine"); !line.is_null()) {
    json world;
    if (!x.ReadStrokes(json::array({line}), "/level/hintLine", world)) return false;
    LevelExpansion::ComponentOf(x.PictureObject("Hint/Line"), "LineRenderer")["positions"] = world[0];
  }
  if (json finger = x.Take("finger"); !finger.is_null()) {
    float fx = 0, fy = 0;
    if (!x.ReadPoint(finger, "/level/finger", fx, fy)) return false;
    x.PictureObject("Hint/Finger")["transform"]["position"] = {CanvasToWorld(fx), CanvasToWorld(fy)};
  }
  json points = x.Take("passPoints");
  if (points.is_null()) return true;
  if (!points.is_array() || points.empty())
    return x.Fail("/level/passPoints", "expected a list of points [x, y] a rub must cross");
  json refs = json::array();
  for (size_t i = 0; i < points.size(); ++i) {
    float px = 0, py = 0;
    if (!x.ReadPoint(points[i], "/level/passPoints/" + std::to_string(i), px, py)) return false;
    const std::string path = "Points/Point" + std::to_string(i);
    json& point = x.PictureObject(path);
    point["layer"] = "PassPoint";
    point["transform"]["position"] = {CanvasToWorld(px), CanvasToWorld(py)};
    LevelExpansion::ComponentOf(point, "CircleCollider2D")["radius"] = CanvasToWorld(radius);
    refs.push_back(x.PictureRef(path));
  }
  x.controller["Point"] = std::move(refs);
  return true;
}

const bool kFormat = LevelFormats::Register({
    .name = "erase",
    .controller = "EraseLevelController",
    .base = "Templates/EraseLevel",
    .levelType = "Erase",
    .world = true,
    .expandLevel = ExpandErase,
    .keys =
        {{"passPoints", {{"type", "array"}, {"items", levelschema::Point()}}},
         {"passRadius", levelschema::Number("radius of each pass point, canvas units")},
         {"cover",
          {{"type", "object"},
           {"properties",
            {{"sprite", {{"type", "string"}}}, {"at", levelschema::Point()}, {"size", levelschema::Point()}}},
           {"required", {"sprite"}},
           {"additionalProperties", false}}},
         {"hintLine", {{"type", "array"}, {"items", levelschema::Point()}}},
         {"finger", levelschema::Point()}},
});

}  // namespace
