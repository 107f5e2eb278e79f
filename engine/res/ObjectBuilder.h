#pragma once
// ObjectBuilder: turns stored-object JSON into a tree of GameObjects, either
// detached (the checked templates Resources keeps; no hook ever runs) or live
// in the scene (the caller wraps it in Scene::BeginBuild/EndBuild). Plain
// fields are set as each object is made; "#path" references are resolved by
// ResolveReferences once the whole tree exists. The first fault stops the
// build and is kept in issue().
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/res/StoredJson.h"

namespace engine {

class Component;
class GameObject;
class Transform;

class ObjectBuilder {
 public:
  enum class Target { Detached, Live };

  explicit ObjectBuilder(Target target) : target_(target) {}
  ObjectBuilder(const ObjectBuilder&) = delete;
  ObjectBuilder& operator=(const ObjectBuilder&) = delete;

  // A stored object's root, whose "version" must be 1. Live roots go under
  // parent (nullptr: the scene root); detached ones ignore it.
  GameObject* BuildRoot(const nlohmann::json& j, Transform* parent);
  // One entry of a scene file's "objects" (no "version" of its own), at the
  // scene root. "#path" references then start from the scene's root objects:
  // "#Canvas/Gameplay" is the root named Canvas, then its child Gameplay.
  GameObject* BuildSceneObject(const nlohmann::json& j, const std::string& path);

  // Points every reference field at its target.
  void ResolveReferences();
  // Lets each loaded component check its data (OnValidateLoaded).
  void RunLoadedChecks();

  bool failed() const { return issue_.failed; }
  const LoadIssue& issue() const { return issue_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The detached trees built, handed to the caller.
  std::vector<std::unique_ptr<GameObject>> TakeDetached() { return std::move(detached_); }

 private:
  struct Loaded {
    Component* component;
    const nlohmann::json* json;
    std::string path;
  };

  GameObject* BuildObject(const nlohmann::json& j, const std::string& path, GameObject* parent,
                          Transform* liveParent, bool versioned);
  GameObject* MakeObject(const std::string& name, bool rect, GameObject* parent, Transform* liveParent);
  bool CheckKeys(const nlohmann::json& j, const std::string& path, bool versioned);
  bool ApplyPose(const nlohmann::json& j, const std::string& path, GameObject& g);
  void AddComponents(const nlohmann::json& list, const std::string& path, GameObject& g);
  GameObject* Resolve(const std::string& ref) const;

  Target target_;
  bool sceneRefs_ = false;
  LoadIssue issue_;
  std::vector<GameObject*> roots_;
  std::vector<std::unique_ptr<GameObject>> detached_;
  std::vector<Loaded> loaded_;
  int childrenDepth_ = 0;  // objects above the one being built
};

}  // namespace engine
