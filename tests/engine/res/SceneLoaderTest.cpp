/*
 * Checks what loading a scene from JSON does to components, to the roots already present and to
 * the log. The fixture writes scene files under a temporary assets root, and a small registered
 * component reports its lifecycle calls into one shared list, so a test loads by name and then
 * compares that list and the scene's roots. Setup and teardown empty the scene and restore the
 * assets root, because the scene, the root path, the log capture and the list are all global
 * state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Global because the loader creates the components itself, so a test gets no chance to hand them a
// recorder.
std::vector<std::string> gEvents;

// Writes its lifecycle into gEvents; Awake also notes whether its peer is set.
class ResTestLifecycle : public Component {
 public:
  std::string label;
  Handle<ResTestLifecycle> peer;
  // These names are the JSON keys; "peer" is written there as a "#" path from a root object, such
  // as "#Canvas/Screen".
  void Fields(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("peer", peer);
  }

 protected:
  void Awake() override { gEvents.push_back("Awake " + label + (peer ? " peer " + peer->label : "")); }
  void Start() override { gEvents.push_back("Start " + label); }
  void OnDestroy() override { gEvents.push_back("OnDestroy " + label); }
};

// The initializer performs the registration before main runs the tests, under the same string that
// the scene's "type" uses.
const bool kRegistered = RegisterComponent<ResTestLifecycle>("ResTestLifecycle");

// Managers points at a screen under the canvas and the screen back at it.
const char* const kMainScene = R"({"version": 1, "name": "Main", "objects": [
  {"name": "Managers", "components": [{"type": "ResTestLifecycle", "label": "gm", "peer": "#Canvas/Screen"}]},
  {"name": "Canvas", "rect": {}, "children": [
    {"name": "Screen", "components": [{"type": "ResTestLifecycle", "label": "ui", "peer": "#Managers"}]}]}]})";

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    Scene::Active().Clear();
    // Cleared after the scene, so that OnDestroy entries from leftovers do not reach the test.
    gEvents.clear();
    // The process id and test name keep tests that run at the same time out of each other's
    // directory.
    root_ = fs::temp_directory_path() / ("tr_scene_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    Write("Scenes/Main.json", kMainScene);
    Resources::SetAssetsRoot(root_.string());
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Scene::Active().Clear();
    Resources::SetAssetsRoot("");
    fs::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  GameObject* Lifecycle(const std::string& label) {
    GameObject* g = GameObject::Create(label);
    g->AddComponent<ResTestLifecycle>()->label = label;
    return g;
  }
  fs::path root_;
};

TEST_F(SceneLoaderTest, EveryComponentAwakesWithItsReferencesBeforeAnyStart) {
  ASSERT_TRUE(Scene::Active().Load("Main"));
  Scene::Active().RunStarts();
  // "gm" comes first in the file yet already sees "ui", so references are resolved across the
  // whole scene before the first Awake.
  const std::vector<std::string> expected = {"Awake gm peer ui", "Awake ui peer gm", "Start gm", "Start ui"};
  EXPECT_EQ(gEvents, expected);
  ASSERT_EQ(Scene::Active().roots().size(), 2u);
  EXPECT_NE(Scene::Active().roots()[1]->rectTransform(), nullptr);
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

TEST_F(SceneLoaderTest, LoadDestroysAllButKeptRootsBeforeTheNewSceneWakes) {
  GameObject* kept = Lifecycle("sound");
  DontDestroyOnLoad(kept);
  Lifecycle("oldLevel");
  Scene::Active().RunStarts();
  // Drops the Awake and Start entries of both objects, so that the front entry below is the first
  // thing Load causes.
  gEvents.clear();

  ASSERT_TRUE(Scene::Active().Load("Main"));
  ASSERT_GE(gEvents.size(), 1u);
  EXPECT_EQ(gEvents.front(), "OnDestroy oldLevel");
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "OnDestroy sound"), 0);
  // The kept root plus Managers and Canvas; Screen is a child and does not count.
  ASSERT_EQ(Scene::Active().roots().size(), 3u);
  EXPECT_EQ(Scene::Active().roots()[0].get(), kept);
}

TEST_F(SceneLoaderTest, BrokenSceneBuildsNothing) {
  Write("Scenes/Broken.json", R"({"version": 1, "name": "Broken", "objects": [
    {"name": "Managers", "components": [{"type": "ResTestLifecycle", "label": "gm"}]},
    {"name": "Canvas", "components": [{"type": "ResTestLifecycle", "peer": "#Canvas/Missing"}]}]})");
  Lifecycle("oldLevel");
  // After this, the one allowed entry is the old level's destruction by the first failed load. An
  // "Awake gm" would show that the valid half of the broken scene had been built.
  gEvents.clear();
  const struct {
    const char* scene;
    const char* expected;
  } cases[] = {
      {"Broken", "Scenes/Broken.json: /objects/1/components/0/peer: no object at \"#Canvas/Missing\""},
      {"Nowhere", "Scenes/Nowhere.json: no such scene file"},
      {"../Scenes/Main", "is not a scene name"},
  };
  for (const auto& c : cases) {
    // Starting the capture again for each case lets the counts below be exactly 1 rather than a
    // running total.
    Log::StartCapture();
    EXPECT_FALSE(Scene::Active().Load(c.scene)) << c.scene;
    EXPECT_EQ(Log::CapturedErrors(), 1) << c.scene;
    EXPECT_EQ(Log::CapturedErrors(c.expected), 1) << c.scene;
    EXPECT_TRUE(Scene::Active().roots().empty()) << c.scene;
  }
  EXPECT_EQ(gEvents, std::vector<std::string>{"OnDestroy oldLevel"});
}

}  // namespace
