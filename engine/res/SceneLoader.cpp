// Scene::Load lives with the resource code: it reads a stored scene file and
// builds it with the same checked loader as every other stored object.
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/ObjectBuilder.h"
#include "engine/res/Resources.h"
#include "engine/res/StoredJson.h"

namespace engine {
namespace {

constexpr int kSceneVersion = 1;

// The scene file's own keys; on failure issue holds the fault.
const nlohmann::json* SceneObjects(const nlohmann::json& scene, LoadIssue& issue) {
  if (!scene.is_object()) {
    issue.Fail("", "expected a scene {\"version\": 1, \"name\": ..., \"objects\": [...]}, got " +
                       DescribeJson(scene));
    return nullptr;
  }
  for (const auto& [key, unused] : scene.items()) {
    if (key != "version" && key != "name" && key != "objects") {
      issue.Fail("/" + key, "unknown key \"" + key + "\" of a scene");
      return nullptr;
    }
  }
  const auto version = scene.find("version");
  if (version == scene.end()) {
    issue.Fail("/version", "missing (this game reads version " + std::to_string(kSceneVersion) + ")");
  } else if (!version->is_number_integer() || version->get<int64_t>() < 1) {
    issue.Fail("/version", "expected a version number, got " + DescribeJson(*version));
  } else if (version->get<int64_t>() > kSceneVersion) {
    issue.Fail("/version", "version " + version->dump() + " is newer than this game reads (" +
                               std::to_string(kSceneVersion) + ")");
  }
  if (const auto name = scene.find("name"); name != scene.end() && !name->is_string())
    issue.Fail("/name", "expected a string, got " + DescribeJson(*name));
  const auto objects = scene.find("objects");
  if (objects != scene.end() && !objects->is_array())
    issue.Fail("/objects", "expected an array of objects, got " + DescribeJson(*objects));
  if (issue.failed) return nullptr;
  static const nlohmann::json kNoObjects = nlohmann::json::array();
  return objects == scene.end() ? &kNoObjects : &*objects;
}

bool BuildAll(ObjectBuilder& builder, const nlohmann::json& objects) {
  for (size_t i = 0; i < objects.size() && !builder.failed(); ++i)
    builder.BuildSceneObject(objects[i], "/objects/" + std::to_string(i));
  if (!builder.failed()) builder.ResolveReferences();
  return !builder.failed();
}

}  // namespace

bool Scene::Load(const std::string& name) {
  // The old objects go first, with their OnDisable and OnDestroy, so the new
  // scene's Awakes never meet them.
  for (const auto& root : roots_)
    if (!root->IsKeptOnLoad()) engine::Destroy(root.get());
  RunDestroys();

  const std::string file = "Scenes/" + name + ".json";
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    Log::Error("Scene: \"" + name + "\" is not a scene name");
    return false;
  }
  std::string text;
  if (!ReadWholeFile(Resources::AssetPath(file), text)) {
    Log::Error(file + ": no such scene file in the assets folder");
    return false;
  }
  nlohmann::json scene;
  std::string error;
  if (!ParseStoredJson(text, file, scene, error)) {
    Log::Error(error);
    return false;
  }
  LoadIssue issue;
  const nlohmann::json* objects = SceneObjects(scene, issue);
  if (!objects) {
    Log::Error(issue.Line(file));
    return false;
  }
  // Check the whole scene on detached copies first, so a fault leaves
  // nothing half-built behind.
  {
    ObjectBuilder check(ObjectBuilder::Target::Detached);
    if (!BuildAll(check, *objects)) {
      Log::Error(check.issue().Line(file));
      return false;
    }
  }
  // One build: every component of the scene Awakes before any Start.
  BeginBuild();
  ObjectBuilder live(ObjectBuilder::Target::Live);
  if (!BuildAll(live, *objects)) {
    Log::Error(live.issue().Line(file));
    for (GameObject* root : live.roots()) engine::Destroy(root);
  } else {
    live.RunLoadedChecks();
  }
  EndBuild();
  if (live.failed()) return false;
  Log::Info("Scene: loaded " + file + " (" + std::to_string(live.roots().size()) + " objects)");
  return true;
}

}  // namespace engine
