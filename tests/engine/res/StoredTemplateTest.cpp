/*
 * Checks how a stored JSON template is merged onto the template named by its "base", and how
 * layers are read and written. Templates come from an in-memory map through a reader callback, so
 * the merge tests need no disk. Each merge test passes text through one helper, which parses it,
 * applies the base chain and returns either the merged JSON or null with an error text. The layer
 * test goes further, through prefab, live object and back to JSON.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredTemplate.h"

namespace {

using json = nlohmann::json;

// Templates served from memory by resource path.
const std::map<std::string, std::string> kTemplates = {
    {"Templates/Card", R"({"version": 1, "name": "Card", "layer": "Default",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "components": [{"type": "A", "x": 1, "list": [1, 2]}, {"type": "B", "y": 2}, {"type": "A", "x": 3}],
      "children": [{"name": "Back", "components": [{"type": "S", "sprite": "back"}],
                    "children": [{"name": "Glow", "active": false}]},
                   {"name": "Frame"}]})"},
    {"Templates/Big",
     R"({"version": 1, "base": "Templates/Card", "name": "Big", "children": [{"name": "Badge"}]})"},
    {"Templates/Loop", R"({"version": 1, "base": "Templates/Loop", "name": "Loop"})"},
    {"Templates/Future", R"({"version": 7, "name": "Future"})"},
};

// The reader handed to the merge. The file name is set before the lookup, so it is filled in even
// when the result is false; faults inside a base are reported under that name, as with
// "Templates/Future.json".
bool Read(const std::string& path, std::string& text, std::string& file) {
  file = path + ".json";
  const auto it = kTemplates.find(path);
  if (it == kTemplates.end()) return false;
  text = it->second;
  return true;
}

// Returns JSON null on a merge fault, which callers test with is_null before reading anything. The
// text itself must be valid JSON, since json::parse throws otherwise.
json Merge(const std::string& text, std::string& error) {
  json j = json::parse(text);
  error.clear();
  if (!engine::ApplyStoredBase(j, "Levels/Level5.json", Read, error)) return nullptr;
  return j;
}

TEST(StoredTemplate, FileMergesOntoItsBase) {
  std::string error;
  // Card brings components A, B, A and children Back and Frame. The file's first A meets Card's
  // first A, its second A meets Card's third component, C has no partner, and B is only named to
  // be removed.
  const json j = Merge(R"({"version": 1, "base": "Templates/Card", "name": "Level5",
    "rect": {"anchorMax": [0.5, 1]},
    "components": [{"type": "A", "x": 9}, {"type": "C"}, {"type": "A", "list": [7]}, {"type": "B", "remove": true}],
    "children": [{"name": "Back", "children": [{"name": "Glow", "active": true}, {"name": "Spot"}]},
                 {"name": "Frame", "remove": true}, {"name": "Question"}]})",
                       error);
  ASSERT_FALSE(j.is_null()) << error;
  // The key is used up by the merge, so the result stands alone.
  EXPECT_FALSE(j.contains("base"));
  EXPECT_EQ(j["name"], "Level5");
  EXPECT_EQ(j["rect"]["anchorMin"], json::parse("[0, 0]"));  // kept from the base
  EXPECT_EQ(j["rect"]["anchorMax"], json::parse("[0.5, 1]"));
  // Components by type, the k-th with the k-th; a new type added; B removed.
  ASSERT_EQ(j["components"].size(), 3u);
  // x comes from the file and list from the base, since the file's first A does not mention list.
  EXPECT_EQ(j["components"][0], json::parse(R"({"type": "A", "x": 9, "list": [1, 2]})"));
  // The reverse of the first: x = 3 is the base's, list is the file's.
  EXPECT_EQ(j["components"][1], json::parse(R"({"type": "A", "x": 3, "list": [7]})"));
  EXPECT_EQ(j["components"][2], json::parse(R"({"type": "C"})"));
  // Children by name, merged deeply; Frame removed; Question added after.
  ASSERT_EQ(j["children"].size(), 2u);
  EXPECT_EQ(j["children"][0]["name"], "Back");
  // The file's Back names no components, so the base's sprite component stays.
  EXPECT_EQ(j["children"][0]["components"][0]["sprite"], "back");
  // Two levels down, the file's true replaces the base's false.
  EXPECT_EQ(j["children"][0]["children"][0], json::parse(R"({"name": "Glow", "active": true})"));
  EXPECT_EQ(j["children"][0]["children"][1]["name"], "Spot");
  EXPECT_EQ(j["children"][1]["name"], "Question");
}

// Card's own order is Back, Frame. A new child takes its place from the base children that the
// file names around it, so a file can put something between two inherited children without
// restating them all.
TEST(StoredTemplate, NewChildrenGoWhereTheFilePutsThem) {
  struct Case {
    const char* children;
    const char* order;
  };
  // In the last case Back is named only to be removed; Tree still goes before Frame, the next one
  // named.
  const Case cases[] = {
      {R"([{"name": "Tree"}, {"name": "Frame"}])", "Back Tree Frame"},  // before the next one named
      {R"([{"name": "Back"}, {"name": "Tree"}, {"name": "Sun"}])",
       "Back Tree Sun Frame"},                       // after the last named
      {R"([{"name": "Tree"}])", "Back Frame Tree"},  // none named: last
      {R"([{"name": "Back", "remove": true}, {"name": "Tree"}, {"name": "Frame"}])", "Tree Frame"},
  };
  for (const Case& c : cases) {
    std::string error;
    const json j =
        Merge(std::string(R"({"version": 1, "base": "Templates/Card", "name": "L", "children": )") +
                  c.children + "}",
              error);
    ASSERT_FALSE(j.is_null()) << error;
    // Joins the merged names with single spaces, giving for instance "Back Tree Frame", to compare
    // the whole order at once.
    std::string order;
    for (const json& child : j["children"])
      order += (order.empty() ? "" : " ") + child["name"].get<std::string>();
    EXPECT_EQ(order, c.order) << c.children;
  }
}

// Level5 rests on Big, which rests on Card. Card is merged into Big first and the result into
// Level5, so the file can refine a child that only Big adds.
TEST(StoredTemplate, BasesOfBasesApplyFirst) {
  std::string error;
  const json j = Merge(
      R"({"version": 1, "base": "Templates/Big", "name": "Level5", "children": [{"name": "Badge", "layer": "UI"}]})",
      error);
  ASSERT_FALSE(j.is_null()) << error;
  ASSERT_EQ(j["children"].size(), 3u);  // Back, Frame from Card; Badge from Big
  // The name-only Badge from Big gained the layer from the file; a failed match by name would have
  // left two Badges and four children.
  EXPECT_EQ(j["children"][2], json::parse(R"({"name": "Badge", "layer": "UI"})"));
  // Neither Big nor the file lists components, so Card's three pass through both merges.
  EXPECT_EQ(j["components"].size(), 3u);
}

// Messages have the form file, path inside that file's JSON, reason. A missing base is blamed on
// the file that names it, while an unknown version is blamed on the base that carries it.
TEST(StoredTemplate, FaultsAreOneLineWithFileAndPath) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"version": 1, "base": "Templates/None", "name": "L"})",
       "Levels/Level5.json: /base: no template \"Templates/None\""},
      {R"({"version": 1, "base": 3, "name": "L"})", "Levels/Level5.json: /base: expected a template path"},
      {R"({"version": 1, "base": "Templates/Loop", "name": "L"})", "is its own base"},
      {R"({"version": 1, "base": "Templates/Future", "name": "L"})",
       "Templates/Future.json: /version: version 7 is unknown"},
      {R"({"version": 1, "base": "Templates/Card", "name": "L", "children": [{"name": "Nope", "remove": true}]})",
       "Levels/Level5.json: /children/0/remove: the base has no child \"Nope\""},
      {R"({"version": 1, "base": "Templates/Card", "name": "L", "components": [{"type": "Z", "remove": true}]})",
       "Levels/Level5.json: /components/0/remove: the base has no component \"Z\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(Merge(c.text, error).is_null()) << c.text;
    // A substring search, so a case may give just the telling part, as "is its own base" does.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

// A layer may be given by name or by number. The prefab keeps the name as text, the live object
// holds the numeric layer, and saving turns it back into the name; a name that matches no layer
// yields no prefab and one logged error.
TEST(StoredLayers, ByNameAndAnUnknownNameIsAnError) {
  engine::Engine::Get().Reset();
  const auto prefab = engine::Resources::PrefabFromText(
      R"({"version": 1, "name": "R", "children": [{"name": "P", "layer": "PassPoint"}, {"name": "N", "layer": 8}]})",
      "named.json");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->json()["children"][0]["layer"], "PassPoint");
  engine::GameObject* live = engine::Resources::Instantiate(*prefab, nullptr);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->transform()->GetChild(0)->gameObject()->layer, engine::Layer::PassPoint);
  // The child written with the number 8 lands on the same value as the named constant.
  EXPECT_EQ(live->transform()->GetChild(1)->gameObject()->layer, engine::Layer::MoveItem);
  EXPECT_EQ(engine::Resources::Save(*live)["children"][0]["layer"], "PassPoint");

  // Capture starts only here, so the count covers the misspelt layer alone.
  engine::Log::StartCapture();
  EXPECT_EQ(
      engine::Resources::PrefabFromText(
          R"({"version": 1, "name": "R", "children": [{"name": "P", "layer": "PassPont"}]})", "typo.json"),
      nullptr);
  EXPECT_EQ(engine::Log::CapturedErrors("typo.json: /children/0/layer: unknown layer \"PassPont\""), 1);
  engine::Log::StopCapture();
  // Removes the instance made above, which would otherwise stay in the shared active scene for
  // later tests.
  engine::Scene::Active().Clear();
}

}  // namespace
