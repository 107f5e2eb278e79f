// How draw levels are written in level files of version 2: the routes a
// stroke may follow, stated once. The hint draws one of them ("hintRoute",
// default the first); the path's colliders cover all of them; the checker
// plays the hint route as the solution and each other route as a stroke
// that must win too.
//
//   "level": {"kind": "draw", "routes": [[[-198, -198], [38, -224], [198, -122]]],
//             "hintRoute": 0, "finger": [-160, -243], "pathWidth": 122,
//             "minLength": 655, "maxLength": 1601, "followStroke": "Car",
//             "wrong": [[[-198, -192], [192, 154]]]}
#include "game/levels/format/LevelFormat.h"

namespace {

using nlohmann::json;

bool ExpandDraw(LevelExpansion& x) {
  for (const char* length : {"minLength", "maxLength"})
    if (json v = x.Take(length); !v.is_null()) {
      float n = 0;
      if (!x.ReadNumber(v, std::string("/level/") + length, n)) return false;
      x.controller[length] = CanvasToWorld(n);
    }
  if (json width = x.Take("pathWidth"); !width.is_null()) {
    float n = 0;
    if (!x.ReadNumber(width, "/level/pathWidth", n)) return false;
    LevelExpansion::ComponentOf(x.PictureObject("Path"), "MapTool")["pathWidth"] = CanvasToWorld(n);
  }
  if (json finger = x.Take("finger"); !finger.is_null()) {
    float fx = 0, fy = 0;
    if (!x.ReadPoint(finger, "/level/finger", fx, fy)) return false;
    x.PictureObject("Hint/Finger")["transform"]["position"] = {CanvasToWorld(fx), CanvasToWorld(fy)};
  }
  const json hintRoute = x.Take("hintRoute");
  if (json routes = x.Take("routes"); !routes.is_null()) {
    json world;
    if (!x.ReadStrokes(routes, "/level/routes", world)) return false;
    if (world.empty()) return x.Fail("/level/routes", "a draw level needs at least one route");
    const int hint = hintRoute.is_null() ? 0 : hintRoute.is_number_integer() ? hintRoute.get<int>() : -1;
    if (hint < 0 || hint >= static_cast<int>(world.size()))
      return x.Fail("/level/hintRoute", "expected the index of one of the " + std::to_string(world.size()) +
                                            " routes, got " + hintRoute.dump());
    for (size_t i = 0; i < world.size(); ++i)
      if (world[i].size() < 2)
        return x.Fail("/level/routes/" + std::to_string(i), "a route needs two points or more");
    LevelExpansion::ComponentOf(x.PictureObject("Hint/Line"), "LineRenderer")["positions"] = world[hint];
    json others = json::array();
    for (size_t i = 0; i < world.size(); ++i)
      if (static_cast<int>(i) != hint) others.push_back(world[i]);
    if (!others.empty()) {
      LevelExpansion::ComponentOf(x.PictureObject("Path"), "MapTool")["routes"] = others;
      x.RootComponent("DrawRoutes")["routes"] = others;
    }
  } else if (!hintRoute.is_null()) {
    return x.Fail("/level/hintRoute", "names one of the \"routes\", which the level lacks");
  }
  // Wrong strokes are in the picture's units, like the routes.
  if (json wrong = x.Take("wrong"); !wrong.is_null()) {
    json world;
    if (!x.ReadStrokes(wrong, "/level/wrong", world)) return false;
    x.RootComponent("DrawRoutes")["wrong"] = std::move(world);
  }
  return true;
}

const bool kFormat = LevelFormats::Register({
    .name = "draw",
    .controller = "DrawLevelController",
    .base = "Templates/DrawLevel",
    .levelType = "Draw",
    .world = true,
    .expandLevel = ExpandDraw,
    .keys = {{"routes", levelschema::Strokes()},
             {"hintRoute",
              {{"type", "integer"}, {"minimum", 0}, {"description", "the route the hint draws"}}},
             {"finger", levelschema::Point()},
             {"pathWidth", levelschema::Number("width of the path, canvas units")},
             {"minLength", levelschema::Number("shortest stroke that counts, canvas units")},
             {"maxLength", levelschema::Number("longest stroke that counts, canvas units")},
             {"wrong", levelschema::Strokes()}},
});

}  // namespace
