// Level files of version 2: the expansion into the tree the kinds read, its
// units and defaults, and its error lines.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "game/core/BaseLevelController.h"
#include "game/core/Strings.h"
#include "game/levels/format/LevelFacts.h"
#include "game/levels/format/LevelFormat.h"

namespace {

using json = nlohmann::json;

// The entry of node[list] whose `key` is `value`, or nullptr.
const json* EntryOf(const json& node, const char* list, const char* key, const std::string& value) {
  // The search covers only the direct entries of `node[list]`, so a nested object is reached by
  // chaining calls. The pointer returned points into `node` and is good only while that tree lives
  // unchanged.
  const auto it = node.find(list);
  // A list that is absent gives the same nullptr as a list without a match.
  if (it == node.end()) return nullptr;
  // The loop variable must be a reference, because its address is returned. An entry without `key`
  // reads as "" and so cannot match a non-empty value; with duplicates the first entry wins.
  for (const json& c : *it)
    if (c.value(key, "") == value) return &c;
  return nullptr;
}

const json* ChildNamed(const json& node, const std::string& name) {
  return EntryOf(node, "children", "name", name);
}

const json* ComponentNamed(const json& node, const std::string& type) {
  return EntryOf(node, "components", "type", type);
}

// A draw level in canvas units loads onto its template in world units, with
// each route stated once feeding the hint line, the path and the checker.
TEST(LevelFormat, DrawLevelExpandsOntoItsTemplateInWorldUnits) {
  engine::Engine::Get().Reset();
  // The text passes through the whole loader here, not just the expansion, so the tree checked
  // below already has the template's own objects and fields merged in.
  const auto prefab = engine::Resources::PrefabFromText(R"({
    "version": 2,
    "level": {"kind": "draw", "question": {"en": "Home?", "es": "¿Casa?"}, "minLength": 256, "maxLength": 1280,
              "pathWidth": 128, "finger": [64, -64], "routes": [[[0, 0], [256, 0]], [[0, 0], [0, 256], [256, 0]]],
              "wrong": [[[0, 0], [-128, 0]]], "followStroke": "Car"},
    "picture": [{"name": "Card", "sprite": "levels/card_town"},
                {"name": "Character", "animations": {
                   "quest": {"duration": 1, "tracks": [["Car", "position", [[0, 0, 0], [1, 128, 64]]]]},
                   "solve": {"duration": 1, "tracks": [["Car", "position", [[0, 0, 0], [1, 256, 0]]]]},
                   "end": {"duration": 1, "tracks": [["Car", "rotation", [[0, 0], [1, 10]]]]}},
                 "children": [{"name": "Car", "at": [0, 0], "size": [64, 64], "sprite": "emoji:🚗"}]}]
  })",
                                                        "Levels/Level9.json");
  ASSERT_NE(prefab, nullptr);
  const json& root = prefab->json();
  // The file states no "name"; the root takes it from the path, Levels/Level9.json giving Level9.
  EXPECT_EQ(root["name"], "Level9");
  const json& controller = root["components"][0];
  EXPECT_EQ(controller["type"], "DrawLevelController");
  // The English question lands in the controller's `levelComment`; the full set of languages is
  // checked on LevelFacts below.
  EXPECT_EQ(controller["levelComment"], "Home?");
  // One world unit is 128 canvas units, so 256 becomes 2 here and 1280 becomes 10 below.
  EXPECT_FLOAT_EQ(controller["minLength"].get<float>(), 2.0f);
  EXPECT_FLOAT_EQ(controller["maxLength"].get<float>(), 10.0f);
  EXPECT_EQ(controller["Hint"], "#World/Picture/Hint");  // from the template

  const json* picture = ChildNamed(*ChildNamed(root, "World"), "Picture");
  ASSERT_NE(picture, nullptr);
  const json* line = ComponentNamed(*ChildNamed(*ChildNamed(*picture, "Hint"), "Line"), "LineRenderer");
  ASSERT_NE(line, nullptr);
  // With no "hintRoute" in the file, the first route draws the hint line: [256, 0] / 128 is [2,
  // 0]. The json library compares numbers by value, so an integer 2 here equals a stored 2.0.
  EXPECT_EQ((*line)["positions"], json::parse("[[0, 0], [2, 0]]"));
  EXPECT_EQ((*ChildNamed(*ChildNamed(*picture, "Hint"), "Finger"))["transform"]["position"],
            json::parse("[0.5, -0.5]"));
  const json* path = ComponentNamed(*ChildNamed(*picture, "Path"), "MapTool");
  // The route already drawn by the hint line is not repeated here: of the two routes in the file,
  // the path holds just the second, with [0, 256] turned into [0, 2].
  EXPECT_EQ((*path)["routes"], json::parse("[[[0, 0], [0, 2], [2, 0]]]"));
  EXPECT_FLOAT_EQ((*path)["pathWidth"].get<float>(), 1.0f);
  EXPECT_EQ((*path)["colliderType"], "Circle");  // the template's, kept
  const json* routes = ComponentNamed(root, "DrawRoutes");
  ASSERT_NE(routes, nullptr);
  // The checker's routes must be the same as the path's, or the level would accept strokes along
  // other routes than the ones laid out on it.
  EXPECT_EQ((*routes)["routes"], (*path)["routes"]);
  EXPECT_EQ((*routes)["wrong"], json::parse("[[[0, 0], [-1, 0]]]"));
  const json* facts = ComponentNamed(root, "LevelFacts");
  ASSERT_NE(facts, nullptr);
  // Index 1 is Spanish because a json object keeps its keys sorted, which puts "en" before "es"
  // whatever their order in the file.
  EXPECT_EQ((*facts)["questions"][1], json::parse(R"({"language": "es", "text": "¿Casa?"})"));

  const json* car = ChildNamed(*ChildNamed(*picture, "Character"), "Car");
  // An object's "size" in a draw picture ends up on its sprite's renderer, in world units: 64 /
  // 128 is 0.5.
  EXPECT_EQ((*ComponentNamed(*car, "SpriteRenderer"))["size"], json::parse("[0.5, 0.5]"));
  const json* anim = ComponentNamed(*ChildNamed(*picture, "Character"), "CharacterAnimation");
  const json* quest = EntryOf(*anim, "animations", "name", "quest");
  ASSERT_NE(quest, nullptr);
  // A position key is [time, x, y], and only x and y are divided: [1, 128, 64] becomes [1, 1,
  // 0.5]. Dividing the first number too would speed the animation up 128 times.
  EXPECT_EQ((*quest)["tracks"][0]["keys"][1], json::parse("[1, 1, 0.5]"));  // the time is kept
}

// A move level's items and targets, and level art that does not catch touches.
TEST(LevelFormat, MoveItemsAndTargetsGetTheirCollidersAndControllers) {
  json file = json::parse(R"({
    "version": 2,
    "level": {"kind": "move", "question": {"en": "Crown?"}, "solution": [[[0, -128], [128, 128]]]},
    "picture": [{"name": "Lion", "at": [128, 128], "size": [100, 100], "sprite": "emoji:🦁", "target": 0, "box": [100, 120]},
                {"name": "Crown", "at": [0, -128], "size": [80, 80], "sprite": "emoji:👑", "item": {"ItemId": 2}},
                {"name": "Glow", "components": [{"type": "Image", "sprite": "x"}, {"type": "Image", "sprite": "y", "raycastTarget": true}]}]
  })");
  std::string error;
  // `Expand` rewrites `file` in place and does not merge the template. The checks below therefore
  // see the picture's objects as direct children of the root, and the template only as a "base"
  // name.
  ASSERT_TRUE(LevelFormats::Expand(file, "Levels/Level1.json", error)) << error;
  EXPECT_EQ(file["base"], "Templates/MoveRiddle");
  // The controller refers to its item by path, built from the object's name; the Lion, a target,
  // must not appear in this list.
  EXPECT_EQ(file["components"][0]["MoveItem"], json::parse(R"(["#Crown"])"));
  // The solution is in world units, [0, -128] giving [0, -1], while the picture's rects below keep
  // their canvas numbers. The two must not be scaled alike.
  EXPECT_EQ((*ComponentNamed(file, "LevelSolution"))["solution"], json::parse("[[[0, -1], [1, 1]]]"));
  const json& lion = file["children"][0];
  EXPECT_EQ(lion["layer"], "PassBox");
  EXPECT_EQ(lion["rect"], json::parse(R"({"anchoredPosition": [128, 128], "sizeDelta": [100, 100]})"));
  // "box" overrides "size" for the collider alone: the picture stays 100 by 100 in its rect while
  // the touch area is 100 by 120.
  EXPECT_EQ((*ComponentNamed(lion, "BoxCollider2D"))["size"], json::parse("[100, 120]"));
  // The number given as "target" is the id, and 0 is a valid one, so the presence of the key has
  // to decide, not whether its value is zero.
  EXPECT_EQ((*ComponentNamed(lion, "LevelMovePointController"))["id"], 0);
  EXPECT_EQ((*ComponentNamed(lion, "Image"))["raycastTarget"], false);
  const json& crown = file["children"][1];
  EXPECT_EQ(crown["layer"], "MoveItem");
  // The Crown states no "box", so its collider falls back to the object's size.
  EXPECT_EQ((*ComponentNamed(crown, "BoxCollider2D"))["size"], json::parse("[80, 80]"));
  // The fields inside "item" are carried over to the item's controller.
  EXPECT_EQ((*ComponentNamed(crown, "LevelMoveItemController"))["ItemId"], 2);
  // An Image that says nothing about touches gets `raycastTarget` false; the second one states
  // true, and the expansion must leave that alone.
  EXPECT_EQ(file["children"][2]["components"][0]["raycastTarget"], false);
  EXPECT_EQ(file["children"][2]["components"][1]["raycastTarget"], true);
}

TEST(LevelFormat, FindItemsListThePlacesOfOneItem) {
  json file = json::parse(R"({
    "version": 2,
    "level": {"kind": "find-items", "question": {"en": "Eggs?"},
              "find": {"name": "Egg", "sprite": "emoji:🥚", "size": [70, 70], "radius": 42,
                       "at": [[-175, 55], [25, -45, 10], [232, 5, 20, [64, 64]]]}}
  })");
  std::string error;
  ASSERT_TRUE(LevelFormats::Expand(file, "Levels/Level10.json", error)) << error;
  // Names are the "find" name plus a number counted from 1 in the order of "at", so reordering the
  // places renames the objects.
  EXPECT_EQ(file["components"][0]["FindItem"],
            json::parse(R"(["#Picture/Items/Egg1", "#Picture/Items/Egg2", "#Picture/Items/Egg3"])"));
  const json& items = *ChildNamed(*ChildNamed(file, "Picture"), "Items");
  ASSERT_EQ(items["children"].size(), 3u);
  // The third place uses the full form [x, y, rotation, [width, height]]. Its own 64 by 64
  // replaces the shared 70 by 70, and its 20 becomes the rotation.
  const json& third = items["children"][2];
  EXPECT_EQ(third["layer"], "PassPoint");
  EXPECT_EQ(third["rect"],
            json::parse(R"({"anchoredPosition": [232, 5], "sizeDelta": [64, 64], "rotation": 20})"));
  // The radius is shared by the places and stays in canvas units, 42 as written, even where a
  // place has a size of its own.
  EXPECT_EQ((*ComponentNamed(third, "CircleCollider2D"))["radius"], 42);
}

TEST(LevelFormat, FaultsNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    // Matched as a part of the message, so a case can leave out the file name or the end of the
    // line. Only the first case checks the file name.
    const char* error;
  };
  // Each text holds the fault it is listed for, and the expected place is a path into the json
  // with indexes from 0: /level/routes/0/1 is the second point of the first route.
  const Case cases[] = {
      {R"({"version": 2})",
       "Levels/Level4.json: /level: a level file of version 2 needs its \"level\" block"},
      {R"({"version": 2, "level": {"kind": "paint"}})", "/level/kind: \"paint\" is not a kind (kinds: "},
      {R"({"version": 2, "level": {"kind": "draw"}, "pictures": []})",
       "/pictures: not a key of a level file"},
      {R"({"version": 2, "level": {"kind": "draw", "question": {"es": "¿Qué?"}}})",
       "/level/question: the English question (\"en\") is missing"},
      {R"({"version": 2, "level": {"kind": "erase", "cue": {"es": "¡Casi!"}}})",
       "/level/cue: the English cue (\"en\") is missing"},
      {R"({"version": 2, "level": {"kind": "erase", "cue": "Almost!"}})",
       "/level/cue: expected the cue in each language"},
      {R"({"version": 2, "level": {"kind": "erase", "cue": {"en": ""}}})",
       "/level/cue/en: expected the cue's text"},
      {R"({"version": 2, "level": {"kind": "draw", "routes": [[[0, 0], [1]]]}})",
       "/level/routes/0/1: expected a point [x, y]"},
      {R"({"version": 2, "level": {"kind": "draw", "routes": [[[0, 0], [1, 1]]], "hintRoute": 1}})",
       "/level/hintRoute: expected the index of one of the 1 routes, got 1"},
      {R"({"version": 2, "level": {"kind": "erase", "passPoints": [[0, 0], "x"]}})", "/level/passPoints/1:"},
      {R"({"version": 2, "level": {"kind": "find-items", "find": {"size": [70, 70], "radius": 4, "at": [[0, 0]]}}})",
       "/level/find/sprite: the items' sprite is missing"},
      {R"({"version": 2, "level": {"kind": "move"}, "picture": [{"name": "A", "size": [9, 9], "item": true, "target": 1}]})",
       "an object is an \"item\" or a \"target\", not both"},
      {R"({"version": 2, "level": {"kind": "erase"}, "picture": [{"name": "A", "size": [9, 9]}]})",
       "/picture/0/size: in this picture \"size\" sizes the object's \"sprite\", which it lacks"},
      {R"({"version": 2, "level": {"kind": "move"}, "picture": [{"at": [0, 0]}]})",
       "/picture/0/name: every picture object needs a name"},
  };
  for (const Case& c : cases) {
    // Parsed anew for each case, since `Expand` works on the json it is given.
    json file = json::parse(c.text);
    std::string error;
    EXPECT_FALSE(LevelFormats::Expand(file, "Levels/Level4.json", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n got: " << error;
  }
}

// The question in the player's language comes from the level file; a
// version-1 level still finds its translation in the strings table.
TEST(LevelFormat, QuestionsComeFromTheFileThenTheStringsTable) {
  engine::Engine::Get().Reset();
  Strings::Reset();
  // The table has a Spanish question for level 8 and none for level 9. The checks below pick
  // between these two numbers to switch the table's fallback on or off.
  ASSERT_TRUE(Strings::LoadFromText(
      R"({"en": {"ui.hint": "HINT"}, "es": {"level.8.question": "¿De la tabla?"}})", "test"));
  const auto build = [](const char* text) {
    engine::GameObject* root = engine::Resources::BuildFromText(text, "Levels/Level8.json", nullptr);
    return root ? root->GetComponent<BaseLevelController>() : nullptr;
  };
  const BaseLevelController* both =
      build(R"({"version": 2, "level": {"kind": "erase", "question": {"en": "Where?", "es": "¿Dónde?"}}})");
  const BaseLevelController* english =
      build(R"({"version": 2, "level": {"kind": "erase", "question": {"en": "Who?"}}})");
  const BaseLevelController* old = build(
      R"({"version": 1, "base": "Templates/EraseLevel", "name": "L", "components": [{"type": "EraseLevelController", "levelComment": "Old?"}]})");
  ASSERT_TRUE(both && english && old);

  ASSERT_TRUE(Strings::SetLanguage("es", false));
  // The table also has Spanish text for level 8, so this shows that the file's own question comes
  // first.
  EXPECT_EQ(LevelQuestionText(*both, 8), "¿Dónde?");
  EXPECT_EQ(LevelQuestionText(*old, 8), "¿De la tabla?");
  // Neither the file nor the table has Spanish for this level at number 9, so the English question
  // is shown rather than an empty one.
  EXPECT_EQ(LevelQuestionText(*english, 9), "Who?");
  EXPECT_TRUE(MissingLevelQuestions(*both, 9).empty());
  // Spanish is expected of the level because the loaded strings table has that language.
  EXPECT_EQ(MissingLevelQuestions(*english, 9), std::vector<std::string>{"the level has no \"es\" question"});
  EXPECT_TRUE(MissingLevelQuestions(*english, 8).empty());  // the table has it
  ASSERT_TRUE(Strings::SetLanguage("en", false));
  EXPECT_EQ(LevelQuestionText(*both, 8), "Where?");
  // The strings are shared by the whole program, so they are reset for later tests. The scene is
  // cleared only after the last check, because the three controllers are plain pointers.
  Strings::Reset();
  engine::Scene::Active().Clear();
}

// A controller field the file misspells is the builder's usual error line.
TEST(LevelFormat, UnknownLevelKeysReachTheControllerAndAreRefused) {
  engine::Engine::Get().Reset();
  // "minLenght" has to stay misspelt: the unknown key is what makes the load return nullptr.
  EXPECT_EQ(engine::Resources::PrefabFromText(
                R"({"version": 2, "level": {"kind": "erase", "question": {"en": "?"}, "minLenght": 3}})",
                "Levels/Level2.json"),
            nullptr);
}

}  // namespace

namespace {

// A template of version 2 states its world in canvas units: it loads as the
// same world-unit tree the kinds read, its canvas-space parts untouched.
TEST(LevelFormat, TemplateWorldInCanvasUnitsLoadsInWorldUnits) {
  engine::Engine::Get().Reset();
  const auto prefab = engine::Resources::PrefabFromText(R"({"version": 2, "template": true, "name": "T",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      {"name": "World", "transform": {"scale": [128, 128]}, "children": [
        {"name": "Picture", "transform": {"position": [0, -6.4]}, "children": [
          {"name": "Card", "components": [{"type": "SpriteRenderer", "size": [601.6, 601.6]}]},
          {"name": "Point", "components": [{"type": "CircleCollider2D", "radius": 23.04}]}]}]},
      {"name": "Cue", "rect": {"anchoredPosition": [0, -236], "sizeDelta": [470, 88]}}]})",
                                                        "Templates/T.json");
  ASSERT_NE(prefab, nullptr);
  const json& world = *ChildNamed(prefab->json(), "World");
  // The World keeps its scale of 128, which turns the divided numbers beneath it back into canvas
  // sizes on screen.
  EXPECT_EQ(world["transform"]["scale"], json({128, 128}));
  const json& picture = *ChildNamed(world, "Picture");
  // -6.4 / 128 is -0.05. The size and radius below follow the same rule, 601.6 giving 4.7 and
  // 23.04 giving 0.18, and are compared with a float tolerance because these fractions have no
  // exact binary form.
  EXPECT_FLOAT_EQ(picture["transform"]["position"][1].get<float>(), -0.05f);
  EXPECT_FLOAT_EQ((*ComponentNamed(*ChildNamed(picture, "Card"), "SpriteRenderer"))["size"][0].get<float>(),
                  4.7f);
  EXPECT_FLOAT_EQ((*ComponentNamed(*ChildNamed(picture, "Point"), "CircleCollider2D"))["radius"].get<float>(),
                  0.18f);
  // The Cue lies outside the World and is placed by a rect, so its numbers must come through
  // undivided.
  EXPECT_EQ((*ChildNamed(prefab->json(), "Cue"))["rect"]["sizeDelta"], json({470, 88}));

  struct Case {
    const char* file;
    const char* error;
  };
  // "template" has to be the literal true, so 1 is refused, and a template cannot carry a "level"
  // block, even an empty one.
  const Case faults[] = {
      {R"({"version": 2, "template": 1, "name": "T"})", "Templates/T.json: /template: expected true"},
      {R"({"version": 2, "template": true, "name": "T", "level": {}})",
       "/level: a template holds stored objects"},
  };
  for (const Case& c : faults) {
    // `PrefabFromText` hands back no message, so the error is read from the log. Capturing around
    // each case ties the count of exactly one matching line to that case.
    engine::Log::StartCapture();
    EXPECT_EQ(engine::Resources::PrefabFromText(c.file, "Templates/T.json"), nullptr) << c.file;
    EXPECT_EQ(engine::Log::CapturedErrors(c.error), 1) << c.file;
    engine::Log::StopCapture();
  }
}

}  // namespace
