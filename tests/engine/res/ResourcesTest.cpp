/*
 * Checks how Resources builds, checks, saves, prints, validates and finds stored object trees,
 * using two component types registered just for these tests. JSON text goes through BuildFromText
 * straight into the active scene, or through PrefabFromText and Instantiate, and Save turns a live
 * tree back into JSON. Each component names its stored fields in one Fields method, and those
 * names come back as JSON keys, error paths and printed lines. The scene, the log capture, the
 * awake counter and the assets root are process-wide, so the fixtures reset them around each test.
 * Tests that need files write them to a temporary folder before pointing Resources at it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Counts Awake calls over all ResTestPuzzle instances. A count of 0 after a load shows that
// parsing and checking ran no game code, and SetUp zeroes it so that tests do not see each other's
// calls.
int gPuzzleAwakes = 0;

// Something a puzzle can point at.
class ResTestMarker : public Component {
 public:
  int id = 0;
  void Fields(FieldVisitor& v) override { v.Field("id", id); }
};

// Stored as its number, so "kind": 2 in the test JSON means Fancy; renumbering the values would
// change what that text loads as.
enum class ResTestKind { Plain = 0, Fancy = 2 };

// Element of a list field. It is a plain struct with a non-virtual Fields, not a component, yet
// its fields are checked just as strictly: an unknown key in the first step is reported at
// steps/0/when.
struct ResTestStep {
  float at = 0;
  Handle<ResTestMarker> marker;
  void Fields(FieldVisitor& v) {
    v.Field("at", at);
    v.Field("marker", marker);
  }
};

// One field of every stored kind.
class ResTestPuzzle : public Component {
 public:
  // The tests store 0.3, which a float cannot hold exactly, to see that saving writes "0.3" and
  // not the long digits of the float widened to a double.
  float minLength = 1;
  int count = 0;
  bool solved = false;
  std::string label;
  Vector2 home;
  Vector3 offset;
  Color tint = Color::White();
  ResTestKind kind = ResTestKind::Plain;
  std::vector<float> values;
  std::vector<ResTestStep> steps;
  Handle<GameObject> hint;
  // The handle's type decides what a path yields: "#Items" gives the Transform here, the object
  // itself in hint, and is an error in marker when the object has no ResTestMarker.
  Handle<Transform> area;
  Handle<ResTestMarker> marker;
  std::vector<Handle<ResTestMarker>> points;
  // Stays -1 when marker was still empty as Awake ran, which tells a reference filled in too late
  // from one filled in on time.
  int markerIdAtAwake = -1;

  // These names are the keys in every JSON text below and also appear in the expected error paths
  // and Validate reports, so renaming one here means changing those strings too.
  void Fields(FieldVisitor& v) override {
    v.Field("minLength", minLength);
    v.Field("count", count);
    v.Field("solved", solved);
    v.Field("label", label);
    v.Field("home", home);
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("kind", kind);
    v.Field("values", values);
    v.Field("steps", steps);
    v.Field("hint", hint);
    v.Field("area", area);
    v.Field("marker", marker);
    v.Field("points", points);
  }

 protected:
  // Reads through the marker rather than just testing it: getting id 1 from kLevel shows that the
  // reference was resolved and that the fields of Apple, two levels further down, were already
  // loaded before the root woke.
  void Awake() override {
    ++gPuzzleAwakes;
    if (ResTestMarker* m = marker.Get()) markerIdAtAwake = m->id;
  }
};

// Runs during static initialization, so both names are known before any test parses a "type". The
// && skips the second registration if the first fails; SetUp asserts the result, so that shows up
// as a clear failure and not as unknown component types.
const bool kRegistered =
    RegisterComponent<ResTestMarker>("ResTestMarker") && RegisterComponent<ResTestPuzzle>("ResTestPuzzle");

// Looks at direct children only and returns the first with that name, or null. The parent keeps
// ownership, so the pointer is good only while the child lives. Several callers chain on the
// result without a check, relying on names fixed in the test JSON.
GameObject* Child(const GameObject* g, const std::string& name) {
  for (const auto& c : g->children())
    if (c->name == name) return c.get();
  return nullptr;
}

// Gives each test an empty scene, a zero awake count and a running log capture.
class ResourcesTest : public ::testing::Test {
 protected:
  // The capture starts last, so nothing logged while clearing the previous scene counts towards a
  // test's expected errors.
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    Scene::Active().Clear();
    gPuzzleAwakes = 0;
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Scene::Active().Clear();
  }
};

// Items/Apple (marker 1) and Items/Pear (marker 2) under a puzzle root.
const char* const kLevel = R"({"version": 1, "name": "Level",
  "components": [{"type": "ResTestPuzzle", "minLength": 0.3, "hint": "#", "area": "#Items",
                  "marker": "#Items/Apple", "points": ["#Items/Pear", "#Items/Apple", null],
                  "steps": [{"at": 0.5, "marker": "#Items/Pear"}]}],
  "children": [{"name": "Items", "children": [
    {"name": "Apple", "components": [{"type": "ResTestMarker", "id": 1}]},
    {"name": "Pear", "components": [{"type": "ResTestMarker", "id": 2}]}]}]})";

// Each broken text must give null, log exactly one error that names the file and the path of the
// bad value, leave no object in the scene and wake nothing.
TEST_F(ResourcesTest, BadStoredObjectsFailWithOneLineNamingFileAndPath) {
  struct Case {
    const char* text;
    const char* expected;  // part of the one error line
  };
  // Wraps the given fields in a puzzle on the root, above Items/Apple. Neither child has a marker
  // and there is no Pear, so "#Items/Pear" fails as a missing object while "#Items" is found but
  // fails for its missing component.
  const auto puzzle = [](const std::string& fields) {
    return R"({"version": 1, "name": "L", "components": [{"type": "ResTestPuzzle", )" + fields +
           R"(}], "children": [{"name": "Items", "children": [{"name": "Apple"}]}]})";
  };
  // Owns the strings that cases points into with c_str(), so it must outlive cases. The two arrays
  // are paired by index: a text inserted in the middle shifts every later pair. In the first text
  // the third line is two spaces, "layer", a colon and a space, which puts the stray brace at
  // column 12.
  const std::string texts[] = {
      "{\"version\": 1,\n  \"name\": \"A\",\n  \"layer\": }",
      R"({"name": "A"})",
      R"({"version": 9, "name": "A"})",
      R"({"version": 1})",
      R"({"version": 1, "name": "A", "childern": []})",
      R"({"version": 1, "name": "A", "children": [{"version": 1, "name": "B"}]})",
      R"({"version": 1, "name": "A", "layer": 40})",
      R"({"version": 1, "name": "A", "transform": {}, "rect": {}})",
      R"({"version": 1, "name": "A", "transform": {"positon": [1, 2]}})",
      R"({"version": 1, "name": "A", "components": [{"type": "NoSuchPuzzle"}]})",
      R"({"version": 1, "name": "A", "children": [{"name": "B", "components": [{"type": "ResTestPuzzle", "minLenght": 2}]}]})",
      R"({"version": 1, "name": "A", "children": [{"name": "a"}, {"name": "b"},
          {"name": "c", "components": [{"type": "ResTestPuzzle", "minLength": "abc"}]}]})",
      puzzle(R"("count": 2.5)"),
      puzzle(R"("solved": 1)"),
      puzzle(R"("values": [1, "x"])"),
      puzzle(R"("steps": [{"at": 1, "when": 2}])"),
      puzzle(R"("tint": "#12345")"),
      puzzle(R"("tint": [1, 2, 0, 1])"),
      puzzle(R"("offset": [1])"),
      puzzle(R"("hint": "Items")"),
      puzzle(R"("marker": "#Items/Pear")"),
      puzzle(R"("marker": "#Items")"),
      puzzle(R"("steps": [{"marker": "#Items/Apple/"}])"),
      R"({"version": 1, "name": "A", "transform": {"position": [1e38, 0]}})",
      R"({"version": 1, "name": "A", "rect": {"anchoredPosition": [0, -2000000]}})",
      R"({"version": 1, "name": "A", "components": [{"type": "SpriteRenderer", "size": [-1, 2]}]})",
  };
  const Case cases[] = {
      {texts[0].c_str(), "Levels/Level3.json: line 3, column 12: "},
      {texts[1].c_str(), "Levels/Level3.json: /version: missing"},
      {texts[2].c_str(), "Levels/Level3.json: /version: version 9 is newer"},
      {texts[3].c_str(), "Levels/Level3.json: /name: missing"},
      {texts[4].c_str(), "Levels/Level3.json: /childern: unknown key"},
      {texts[5].c_str(), "Levels/Level3.json: /children/0/version: only the root"},
      {texts[6].c_str(), "Levels/Level3.json: /layer: expected a layer 0..31, got 40"},
      {texts[7].c_str(), "Levels/Level3.json: /rect: "},
      {texts[8].c_str(), "Levels/Level3.json: /transform/positon: unknown field"},
      {texts[9].c_str(), "Levels/Level3.json: /components/0/type: unknown component type \"NoSuchPuzzle\""},
      {texts[10].c_str(),
       "Levels/Level3.json: /children/0/components/0/minLenght: unknown field \"minLenght\" of "
       "ResTestPuzzle"},
      {texts[11].c_str(),
       "Levels/Level3.json: /children/2/components/0/minLength: expected a number, got \"abc\""},
      {texts[12].c_str(), "Levels/Level3.json: /components/0/count: expected an integer, got 2.5"},
      {texts[13].c_str(), "Levels/Level3.json: /components/0/solved: expected true or false, got 1"},
      {texts[14].c_str(), "Levels/Level3.json: /components/0/values/1: expected a number, got \"x\""},
      {texts[15].c_str(), "Levels/Level3.json: /components/0/steps/0/when: unknown field"},
      {texts[16].c_str(), "Levels/Level3.json: /components/0/tint: expected a colour"},
      {texts[17].c_str(), "Levels/Level3.json: /components/0/tint: expected a colour"},
      {texts[18].c_str(), "Levels/Level3.json: /components/0/offset: expected [x, y] or [x, y, z]"},
      {texts[19].c_str(), "Levels/Level3.json: /components/0/hint: expected a \"#path\" reference or null"},
      {texts[20].c_str(), "Levels/Level3.json: /components/0/marker: no object at \"#Items/Pear\""},
      {texts[21].c_str(), "Levels/Level3.json: /components/0/marker: \"#Items\" has no ResTestMarker"},
      {texts[22].c_str(), "Levels/Level3.json: /components/0/steps/0/marker: no object at \"#Items/Apple/\""},
      {texts[23].c_str(), "Levels/Level3.json: /transform/position: a value beyond +-1000000: [1e+38,0]"},
      {texts[24].c_str(), "Levels/Level3.json: /rect/anchoredPosition: a value beyond +-1000000"},
      {texts[25].c_str(), "Levels/Level3.json: /components/0/size: a negative size: [-1,2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting the capture again drops what the previous case logged, so the counts below are for
    // this text alone.
    Log::StartCapture();
    EXPECT_EQ(Resources::BuildFromText(c.text, "Levels/Level3.json", nullptr), nullptr);
    EXPECT_EQ(Log::CapturedErrors(), 1);
    // With the total of one above, this shows that the single error is the expected one; a second,
    // follow-on error would fail the total.
    EXPECT_EQ(Log::CapturedErrors(c.expected), 1)
        << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    // A text can fail late, for instance on a reference that is resolved only once the tree
    // exists, and even then no half-built root may stay behind.
    EXPECT_TRUE(Scene::Active().roots().empty());
  }
  EXPECT_EQ(gPuzzleAwakes, 0);
}

// Two copies of one template must each point at their own children, never at the template's or at
// the other copy's.
TEST_F(ResourcesTest, ReferencesPointIntoTheirOwnCopyByFieldType) {
  const std::unique_ptr<Prefab> prefab = Resources::PrefabFromText(kLevel, "Levels/Level1.json");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(prefab->RootIs<ResTestPuzzle>());
  EXPECT_FALSE(prefab->RootIs<ResTestMarker>());
  EXPECT_EQ(prefab->rootComponentType(), "ResTestPuzzle");
  EXPECT_EQ(gPuzzleAwakes, 0) << "the checked template must never wake";

  GameObject* first = Resources::Instantiate(*prefab, nullptr);
  GameObject* second = Resources::Instantiate(*prefab, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One awake for each copy; the template itself still adds none.
  EXPECT_EQ(gPuzzleAwakes, 2);
  for (GameObject* copy : {first, second}) {
    GameObject* items = Child(copy, "Items");
    ASSERT_NE(items, nullptr);
    auto* apple = Child(items, "Apple")->GetComponent<ResTestMarker>();
    auto* pear = Child(items, "Pear")->GetComponent<ResTestMarker>();
    auto* puzzle = copy->GetComponent<ResTestPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    // A bare "#" is the root of the copy.
    EXPECT_EQ(puzzle->hint.Get(), copy);
    EXPECT_EQ(puzzle->area.Get(), items->transform());
    EXPECT_EQ(puzzle->marker.Get(), apple);
    EXPECT_EQ(puzzle->markerIdAtAwake, 1) << "references are set before Awake";
    ASSERT_EQ(puzzle->points.size(), 3u);
    EXPECT_EQ(puzzle->points[0].Get(), pear);
    EXPECT_EQ(puzzle->points[1].Get(), apple);
    // A null in a stored list keeps its place as an empty handle, so the list still has three
    // entries and the indices match the file.
    EXPECT_FALSE(puzzle->points[2]);
    ASSERT_EQ(puzzle->steps.size(), 1u);
    EXPECT_EQ(puzzle->steps[0].marker.Get(), pear);
  }
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

// Loads a tree, saves it, loads the saved text and saves again. The two saves are compared, not
// the save and the source text, because the first save fills in short forms: offset [1, 2] becomes
// [1, 2, 0].
TEST_F(ResourcesTest, SavedObjectLoadsBackTheSame) {
  const char* text = R"({"version": 1, "name": "Level", "layer": 3,
    "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 2]},
    "components": [{"type": "ResTestPuzzle", "minLength": 0.3, "count": -7, "solved": true,
                    "label": "draw \"here\"", "home": [0.5, -1.25], "offset": [1, 2],
                    "tint": "#FF800080", "kind": 2, "values": [0.1, 2, 3e5],
                    "steps": [{"at": 0.25, "marker": "#Items/Apple"}, {"at": 1}],
                    "hint": "#Items", "marker": "#Items/Apple", "points": [null, "#Items/Apple"]},
                   {"type": "ResTestMarker", "enabled": false, "id": 9}],
    "children": [{"name": "Items", "active": false, "children": [
      {"name": "Apple", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                                 "anchoredPosition": [10, -20], "sizeDelta": [-4, 8], "rotation": 90},
       "components": [{"type": "ResTestMarker", "id": 4}, {"type": "ResTestPuzzle", "tint": [0.3, 0.2, 0.1, 1]}]}]}]})";
  GameObject* copy = Resources::BuildFromText(text, "Levels/Level1.json", nullptr);
  ASSERT_NE(copy, nullptr);
  const nlohmann::json saved = Resources::Save(*copy);

  EXPECT_EQ(saved["version"], 1);
  EXPECT_EQ(saved["transform"]["scale"], nlohmann::json::parse("[2, 2, 1]")) << "[x, y] scale keeps z at 1";
  const nlohmann::json& puzzle = saved["components"][0];
  EXPECT_EQ(puzzle["minLength"].dump(), "0.3");
  // Each channel here is a whole number of 1/255 steps, so the short hex form loses nothing. The
  // tint on Apple holds 0.3, and 0.3 * 255 = 76.5 falls between two steps, so that colour is saved
  // as four numbers.
  EXPECT_EQ(puzzle["tint"], "#FF800080");
  EXPECT_EQ(puzzle["offset"], nlohmann::json::parse("[1, 2, 0]"));
  EXPECT_EQ(puzzle["marker"], "#Items/Apple");
  EXPECT_EQ(saved["components"][1]["enabled"], false);
  EXPECT_EQ(saved["children"][0]["children"][0]["components"][1]["tint"].size(), 4u)
      << "a colour between 1/255 steps is saved exactly";

  GameObject* again = Resources::BuildFromText(saved.dump(), "saved.json", nullptr);
  ASSERT_NE(again, nullptr);
  // nlohmann::json keeps object keys sorted, so this compares content and not the order in which
  // keys were written.
  EXPECT_EQ(Resources::Save(*again), saved);
  EXPECT_EQ(again->GetComponent<ResTestPuzzle>()->kind, ResTestKind::Fancy);
  EXPECT_FALSE(Child(again, "Items")->activeSelf());

  const std::string dump = Resources::Print(*again);
  EXPECT_NE(dump.find("minLength: 0.3"), std::string::npos) << dump;
  EXPECT_NE(dump.find("marker: #Items/Apple"), std::string::npos) << dump;

  // A reference out of the saved tree has no path inside it.
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  again->GetComponent<ResTestPuzzle>()->hint = elsewhere;
  EXPECT_TRUE(Resources::Save(*again)["components"][0]["hint"].is_null());
  // Must come before the twin below, whose save logs an error on purpose. It also shows that
  // dropping the outside reference to null was silent.
  EXPECT_EQ(Log::CapturedErrors(), 0);

  // Of two siblings with one name a path finds the first, so saving a
  // reference to the second says so.
  GameObject* twin = GameObject::Create("Apple", Child(again, "Items")->transform());
  again->GetComponent<ResTestPuzzle>()->marker = twin->AddComponent<ResTestMarker>();
  // The saved JSON is not needed; the call is made for the error it logs.
  Resources::Save(*again);
  EXPECT_EQ(Log::CapturedErrors("finds an earlier object of the same name"), 1);
}

// Breaks references in a live level in two ways, by destroying a target and by pointing outside
// the tree, and expects one report for each affected field.
TEST_F(ResourcesTest, ValidateReportsDestroyedAndOutsideTargets) {
  GameObject* level = Resources::BuildFromText(kLevel, "Levels/Level1.json", nullptr);
  ASSERT_NE(level, nullptr);
  auto* puzzle = level->GetComponent<ResTestPuzzle>();
  // Already has an empty handle in points[2], so this also shows that empty references are not
  // reported unless asked for.
  EXPECT_TRUE(Resources::Validate(*level).empty());

  GameObject* outside = GameObject::Create("Outside");
  puzzle->marker = outside->AddComponent<ResTestMarker>();
  Destroy(Child(Child(level, "Items"), "Pear"));
  // Destroy only queues the object. Without this step Pear would still be alive when Validate runs
  // and its two references would look sound.
  Scene::Active().RunDestroys();

  const std::vector<std::string> problems = Resources::Validate(*level);
  const auto reported = [&problems](const std::string& text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&text](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  // Pear was the target of both points[0] and steps[0].marker, which gives two reports, and the
  // marker on Outside gives the third.
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_EQ(reported("Level: ResTestPuzzle.points[0]: refers to a destroyed object"), 1);
  EXPECT_EQ(reported("Level: ResTestPuzzle.steps[0].marker: refers to a destroyed object"), 1);
  EXPECT_EQ(reported("Level: ResTestPuzzle.marker: refers to \"Outside\" outside"), 1);
  // Passing true reports empty references as well: the same three plus points[2].
  EXPECT_EQ(Resources::Validate(*level, true).size(), 4u) << "points[2] is empty";
}

// A throwaway assets folder with the files given.
class ResourcesFolderTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    // The process id and test name keep test processes running side by side, and tests within one
    // process, out of each other's files. The folder is removed first in case an earlier run with
    // the same id left one behind.
    root_ = fs::temp_directory_path() / ("tr_res_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  // Undoes SetUp in reverse order: the assets root is switched before its folder is deleted, and
  // the base class goes last, so the log capture still covers both steps.
  void TearDown() override {
    Resources::SetAssetsRoot("");
    fs::remove_all(root_);
    ResourcesTest::TearDown();
  }
  // Creates missing parent folders, so a test names only the file. The stream is a temporary that
  // closes at the end of the statement, so the text is on disk before the next call reads it.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
};

// Names are compared from below each Resources folder, so both files here are "UI/Rate.json". The
// clash is logged while the root is being set, before any Load, and one of the two can still be
// loaded.
TEST_F(ResourcesFolderTest, NameInTwoResourcesFoldersIsAnErrorAtScan) {
  Write("Resources/UI/Rate.json", R"({"version": 1, "name": "Rate"})");
  Write("Sdk/Resources/UI/Rate.json", R"({"version": 1, "name": "Rate"})");
  Write("Sdk/Resources/config.txt", "{}");
  Resources::SetAssetsRoot(root_.string());
  EXPECT_EQ(Log::CapturedErrors(), 1);
  EXPECT_EQ(Log::CapturedErrors(
                "\"UI/Rate.json\" is in two Resources folders, \"Resources\" and \"Sdk/Resources\""),
            1);
  EXPECT_NE(Resources::Load("UI/Rate"), nullptr);
  EXPECT_EQ(Resources::LoadText("config"), "{}");
}

TEST_F(ResourcesFolderTest, LoadFindsChecksAndCachesTemplates) {
  Write("Resources/Levels/Level1.json", kLevel);
  Write("Resources/Levels/Level2.json", R"({"version": 1, "name": "L2", "components": [{"type": "Nope"}]})");
  Resources::SetAssetsRoot(root_.string());

  const Prefab* level = Resources::Load("Levels/Level1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->file(), "Levels/Level1.json");
  // The same pointer, not an equal template: the second call returns the cached one.
  EXPECT_EQ(Resources::Load("Levels/Level1"), level);
  EXPECT_TRUE(Resources::Exists("Levels/Level1"));
  EXPECT_FALSE(Resources::Exists("Levels/Level9"));
  EXPECT_EQ(gPuzzleAwakes, 0);
  EXPECT_EQ(Log::CapturedErrors(), 0);

  // A broken file fails on every call with the same line.
  EXPECT_EQ(Resources::Load("Levels/Level2"), nullptr);
  // A failure is not remembered as a silent null; the second call logs the error again, hence the
  // count of 2.
  EXPECT_EQ(Resources::Load("Levels/Level2"), nullptr);
  EXPECT_EQ(Log::CapturedErrors("Levels/Level2.json: /components/0/type: unknown component type \"Nope\""),
            2);

  // The second path would lead from the Resources folder back to a file that exists, so it must be
  // refused for its form and not because nothing is found there.
  const struct {
    const char* path;
    const char* expected;
  } missing[] = {
      {"Levels/Level9", "no stored object \"Levels/Level9\""},
      {"../Resources/Levels/Level1", "is not a resource path"},
      {"/etc/passwd", "is not a resource path"},
  };
  for (const auto& m : missing) {
    Log::StartCapture();
    EXPECT_EQ(Resources::Load(m.path), nullptr) << m.path;
    EXPECT_EQ(Log::CapturedErrors(m.expected), 1) << m.path;
  }
  Log::StartCapture();
  // A missing text gives nullopt, which stays distinct from a file that exists but is empty.
  EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
  EXPECT_EQ(Log::CapturedErrors("no text resource \"missing\""), 1);
}

// A level file that is not a plain file is followed when it is a link to
// one, and otherwise refused with its real reason, never called missing nor
// waited on.
TEST_F(ResourcesFolderTest, ALevelThatIsALinkOrAFifoIsFollowedOrRefusedWithItsReason) {
  Write("elsewhere/Level1.json", kLevel);
  // Written only so that the Levels folder exists; create_symlink and mkfifo do not make parent
  // folders.
  Write("Resources/Levels/.keep", "");
  const fs::path levels = root_ / "Resources/Levels";
  fs::create_symlink(root_ / "elsewhere/Level1.json", levels / "Level1.json");
  // Creating a link does not check its target, so this one dangles from the start.
  fs::create_symlink(root_ / "elsewhere/Gone.json", levels / "Level2.json");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // a loader that simply opened the file would hang the test.
  ASSERT_EQ(::mkfifo((levels / "Level3.json").c_str(), 0644), 0);
  Resources::SetAssetsRoot(root_.string());
  EXPECT_NE(Resources::Load("Levels/Level1"), nullptr);
  const struct {
    const char* path;
    const char* expected;
  } refused[] = {
      {"Levels/Level2", "Levels/Level2.json: is a link to a file that does not exist"},
      {"Levels/Level3", "Levels/Level3.json: is a FIFO, not a regular file"},
  };
  for (const auto& r : refused) {
    Log::StartCapture();
    EXPECT_EQ(Resources::Load(r.path), nullptr) << r.path;
    EXPECT_EQ(Log::CapturedErrors(r.expected), 1) << r.path;
    // The total guards against a second line, such as a "no stored object" error on top of the
    // real reason.
    EXPECT_EQ(Log::CapturedErrors(), 1) << r.path;
  }
}

// An installed game finds its data beside the executable or in the share
// folder next to its bin folder; the source tree is the developer's last
// resort, and a folder given on the command line is the only one tried.
TEST_F(ResourcesFolderTest, FindAssetsRootTakesTheFirstPlaceThatIsAFolder) {
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  const std::string exe = bin.string() + "/";
  // An empty second argument stands for no folder given on the command line. The list runs from
  // first to last choice: beside the executable, the share folder next to bin, then the source
  // tree.
  const std::vector<std::string> places = Resources::AssetsPlaces(exe, "");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], (bin / "Assets").string());
  EXPECT_EQ(places[1], (root_ / "share/touchriddles/Assets").string());
  std::string error;
  // Neither of the first two places exists yet, so the search falls through to the source tree,
  // which must be present for this test to pass.
  ASSERT_TRUE(Resources::FindAssetsRoot(exe, "", error));
  EXPECT_EQ(Resources::AssetsRoot(), places[2]);  // the source tree

  // The places are created from lowest to highest priority, so each new folder has to take over
  // from one that was already being found.
  Write("share/touchriddles/Assets/Resources/where.txt", "share");
  ASSERT_TRUE(Resources::FindAssetsRoot(exe, "", error));
  EXPECT_EQ(Resources::LoadText("where"), "share");
  Write("bin/Assets/Resources/where.txt", "beside");
  ASSERT_TRUE(Resources::FindAssetsRoot(exe, "", error));
  EXPECT_EQ(Resources::LoadText("where"), "beside");

  // Both installed places still exist at this point, so finding "mine" shows that the given folder
  // wins over them.
  Write("mine/Resources/where.txt", "mine");
  ASSERT_TRUE(Resources::FindAssetsRoot(exe, (root_ / "mine").string(), error));
  EXPECT_EQ(Resources::LoadText("where"), "mine");
  const std::string missing = (root_ / "nowhere").string();
  // The folders found earlier are all still there, yet the call fails: a given folder that does
  // not exist is an error and does not fall back to the usual places.
  EXPECT_FALSE(Resources::FindAssetsRoot(exe, missing, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_EQ(Resources::AssetsRoot(), (root_ / "mine").string());  // a failed lookup changes nothing
}

}  // namespace
