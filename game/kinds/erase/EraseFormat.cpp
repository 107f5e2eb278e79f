// How erase levels are written in level files of version 2: the pass points
// a rub must cross, as a list of positions in the picture.
//
//   "level": {"kind": "erase", "passPoints": [[-115, -26], [0, -6], [115, -26]]}
//
// Each becomes Points/Point<i> (a circle on the PassPoint layer, radius
// "passRadius", default 23 canvas units) and the controller's Point list.
#include "game/levels/format/LevelFormat.h"

namespace {

using nlohmann::json;

constexpr float kDefaultPassRadius = 0.18f * kCanvasPerWorld;

bool ExpandErase(LevelExpansion& x) {
  float radius = kDefaultPassRadius;
  if (json r = x.Take("passRadius"); !r.is_null() && !x.ReadNumber(r, "/level/passRadius", radius)) return false;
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
});

}  // namespace
