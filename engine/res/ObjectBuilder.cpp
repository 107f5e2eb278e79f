/*
 * Makes GameObjects from stored JSON by recursion: BuildObject checks the keys, reads the active
 * flag and layer, makes the object, applies its pose, attaches its components and then builds its
 * children. Attached components are remembered in loaded_, so that ResolveReferences can run their
 * Fields lists a second time once the targets exist, and RunLoadedChecks can call them after that.
 * The steps share one issue_; a fault ends the build early and can leave a partial tree, so
 * callers test failed() and not just the returned pointer.
 */
#include "engine/res/ObjectBuilder.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/res/DataLimits.h"
#include "engine/res/JsonFieldReader.h"
#include "engine/res/StoredPose.h"

namespace engine {
namespace {

// "version" is not listed because CheckKeys accepts it on the root object alone.
const char* const kObjectKeys[] = {"name", "active", "layer", "transform", "rect", "components", "children"};

// The first match wins, so a later sibling of the same name cannot be reached by a path.
GameObject* ChildNamed(const GameObject& g, std::string_view name) {
  for (const auto& child : g.children())
    if (child->name == name) return child.get();
  return nullptr;
}

// Walks "A/B/C" down from start; nullptr when a step is missing or empty.
GameObject* Walk(GameObject* start, std::string_view rest) {
  GameObject* at = start;
  // For "A/B" the first pass takes step "A" and leaves "B"; the second finds no slash, takes "B"
  // and leaves nothing, which ends the loop. An empty path never enters the loop and gives start
  // itself, which is how "#" names the root.
  while (at && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    if (step.empty()) return nullptr;
    at = ChildNamed(*at, step);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return nullptr;  // trailing '/'
  }
  return at;
}

}  // namespace

GameObject* ObjectBuilder::BuildRoot(const nlohmann::json& j, Transform* parent) {
  GameObject* g = BuildObject(j, "", nullptr, parent, true);
  if (g) roots_.push_back(g);
  return g;
}

// sceneRefs_ stays set for the life of the builder and changes how Resolve reads the first step
// for all its roots. Build all the scene's objects before calling ResolveReferences, since a
// reference may name a root that comes later.
GameObject* ObjectBuilder::BuildSceneObject(const nlohmann::json& j, const std::string& path) {
  sceneRefs_ = true;
  GameObject* g = BuildObject(j, path, nullptr, nullptr, false);
  if (g) roots_.push_back(g);
  return g;
}

// Runs before the object is made, so a fault found here leaves nothing of this object behind.
bool ObjectBuilder::CheckKeys(const nlohmann::json& j, const std::string& path, bool versioned) {
  if (!j.is_object()) {
    issue_.Fail(path, "expected a stored object {\"name\": ...}, got " + DescribeJson(j));
    return false;
  }
  // Unknown keys are refused rather than skipped, so a misspelled "childern" stops the load
  // instead of silently losing the children.
  for (const auto& [key, unused] : j.items()) {
    bool known = versioned && key == "version";
    for (const char* k : kObjectKeys) known = known || key == k;
    if (!known) {
      issue_.Fail(path + "/" + key, key == "version" ? "only the root object carries a \"version\""
                                                     : "unknown key \"" + key + "\" of a stored object");
      return false;
    }
  }
  if (versioned) {
    const auto version = j.find("version");
    if (version == j.end()) {
      issue_.Fail(path + "/version",
                  "missing (this game reads version " + std::to_string(kStoredVersion) + ")");
    } else if (!version->is_number_integer() || version->get<int64_t>() < 1) {
      issue_.Fail(path + "/version", "expected a version number, got " + DescribeJson(*version));
    } else if (version->get<int64_t>() > kStoredVersion) {
      issue_.Fail(path + "/version", "version " + version->dump() + " is newer than this game reads (" +
                                         std::to_string(kStoredVersion) + ")");
    }
  }
  const auto name = j.find("name");
  if (name == j.end())
    issue_.Fail(path + "/name", "missing: every stored object has a name");
  else if (!name->is_string())
    issue_.Fail(path + "/name", "expected a string, got " + DescribeJson(*name));
  if (j.contains("transform") && j.contains("rect"))
    issue_.Fail(path + "/rect", "an object has \"transform\" or \"rect\", not both");
  return !issue_.failed;
}

// A live object goes under its parent's transform, and only a root uses liveParent. A detached
// child is owned by its parent, a detached root by detached_ until TakeDetached hands it over.
GameObject* ObjectBuilder::MakeObject(const std::string& name, bool rect, GameObject* parent,
                                      Transform* liveParent) {
  if (target_ == Target::Live) {
    Transform* under = parent ? parent->transform() : liveParent;
    return rect ? GameObject::CreateUI(name, under) : GameObject::Create(name, under);
  }
  std::unique_ptr<GameObject> made = GameObject::CreateDetached(name, rect);
  if (parent) return parent->AddDetachedChild(std::move(made));
  detached_.push_back(std::move(made));
  // The raw pointer stays good when detached_ grows or is moved out, because only the unique_ptr
  // moves, not the object.
  return detached_.back().get();
}

bool ObjectBuilder::ApplyPose(const nlohmann::json& j, const std::string& path, GameObject& g) {
  const bool rect = j.contains("rect");
  const char* key = rect ? "rect" : "transform";
  const auto it = j.find(key);
  if (it == j.end()) return true;
  const std::string at = path + "/" + key;
  if (!it->is_object()) {
    issue_.Fail(at, "expected an object, got " + DescribeJson(*it));
    return false;
  }
  // The values go into a separate pose first, so a fault in them leaves the object's own transform
  // as it was created.
  JsonFieldReader reader(*it, at, JsonFieldReader::Phase::Values, issue_, nullptr, key);
  PlainPose plain;
  RectPose rectPose;
  if (rect)
    rectPose.Fields(reader);
  else
    plain.Fields(reader);
  reader.CheckUnclaimed();
  if (issue_.failed) return false;
  // A scale given as [x, y] keeps z at 1 so the object does not flatten.
  const auto scale = it->find("scale");
  // Counted in the JSON because the filled vector no longer shows whether z was given: [2, 3] is
  // applied as (2, 3, 1), while [2, 3, 0] keeps its 0.
  const bool flatScale = scale != it->end() && scale->size() == 2;
  if (rect) {
    if (flatScale) rectPose.scale.z = 1;
    if (RectTransform* rt = g.rectTransform()) rectPose.ApplyTo(*rt);
  } else {
    if (flatScale) plain.scale.z = 1;
    if (Transform* t = g.transform()) plain.ApplyTo(*t);
  }
  return true;
}

void ObjectBuilder::AddComponents(const nlohmann::json& list, const std::string& path, GameObject& g) {
  if (!list.is_array())
    return issue_.Fail(path, "expected an array of components, got " + DescribeJson(list));
  for (size_t i = 0; i < list.size() && !issue_.failed; ++i) {
    const nlohmann::json& entry = list[i];
    const std::string at = path + "/" + std::to_string(i);
    if (!entry.is_object())
      return issue_.Fail(at, "expected a component {\"type\": ...}, got " + DescribeJson(entry));
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
      return issue_.Fail(at + "/type", "expected a component type name");
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentInfo* info = ComponentRegistry::Find(typeName);
    if (!info) return issue_.Fail(at + "/type", "unknown component type \"" + typeName + "\"");
    if (!info->make)
      return issue_.Fail(at + "/type", "component type \"" + typeName + "\" cannot be made from data");
    // The component is owned here until AttachComponent takes it, so the early returns below
    // destroy it and a component with bad values is never attached.
    std::unique_ptr<Component> component = info->make();
    if (!component)
      return issue_.Fail(at + "/type", "component type \"" + typeName + "\" cannot be made from data");
    if (dynamic_cast<Transform*>(component.get()))
      return issue_.Fail(at + "/type",
                         "the transform is given by \"transform\" or \"rect\", not as a component");
    bool enabled = true;
    JsonFieldReader reader(entry, at, JsonFieldReader::Phase::Values, issue_, nullptr, typeName);
    reader.Field("enabled", enabled);
    component->Fields(reader);
    // "type" was read straight from the entry and not through the reader, so it has to be named
    // here.
    reader.CheckUnclaimed({"type"});
    if (issue_.failed) return;
    Component* attached = g.AttachComponent(std::move(component));
    if (!attached) return issue_.Fail(at, "component \"" + typeName + "\" could not be added to " + g.name);
    if (!enabled) attached->SetEnabled(false);
    // &entry points into the caller's JSON, which must be neither changed nor freed until
    // ResolveReferences has run.
    loaded_.push_back({attached, &entry, at});
  }
}

// Gives nullptr when the fault came before the object was made, and the partly filled object when
// it came later. liveParent matters for the root only; children get their place from parent.
GameObject* ObjectBuilder::BuildObject(const nlohmann::json& j, const std::string& path, GameObject* parent,
                                       Transform* liveParent, bool versioned) {
  if (issue_.failed || !CheckKeys(j, path, versioned)) return nullptr;

  bool active = true;
  int layer = 0;
  {
    JsonFieldReader reader(j, path, JsonFieldReader::Phase::Values, issue_);
    reader.Field("active", active);
    // A layer by its name in the layer table ("PassPoint"), or by number.
    if (const auto named = j.find("layer"); named != j.end() && named->is_string()) {
      layer = LayerMask::NameToLayer(named->get<std::string>());
      if (layer < 0) {
        std::string known;
        for (const LayerName& entry : kLayerNames)
          known += (known.empty() ? "" : ", ") + std::string(entry.name);
        issue_.Fail(path + "/layer",
                    "unknown layer \"" + named->get<std::string>() + "\" (one of " + known + ")");
        return nullptr;
      }
    } else {
      reader.Field("layer", layer);
    }
  }
  if (issue_.failed) return nullptr;
  // A layer given by number has not been through the name table, so its range is tested here: 31
  // passes, 32 and -1 do not.
  if (layer < 0 || layer > 31) {
    issue_.Fail(path + "/layer", "expected a layer 0..31, got " + std::to_string(layer));
    return nullptr;
  }

  // operator[] on a const JSON object requires the key to exist; CheckKeys has made sure that
  // "name" does and is a string.
  GameObject* g = MakeObject(j["name"].get<std::string>(), j.contains("rect"), parent, liveParent);
  if (!g) {
    issue_.Fail(path, "the object could not be created");
    return nullptr;
  }
  g->layer = layer;
  // Set before the components are attached, so they join an object whose own active flag is
  // already final.
  if (!active) g->SetActive(false);
  if (!ApplyPose(j, path, *g)) return g;

  if (const auto components = j.find("components"); components != j.end())
    AddComponents(*components, path + "/components", *g);
  if (issue_.failed) return g;

  if (const auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) {
      issue_.Fail(path + "/children", "expected an array of objects, got " + DescribeJson(*children));
      return g;
    }
    // If the limit were 2, the root, its children and its grandchildren would be built, and a
    // grandchild with children of its own refused. An empty list is accepted at any depth.
    if (!children->empty() && childrenDepth_ >= limits::kMaxChildrenDepth) {
      issue_.Fail(path + "/children",
                  "objects nested deeper than " + std::to_string(limits::kMaxChildrenDepth) + " levels");
      return g;
    }
    ++childrenDepth_;
    for (size_t i = 0; i < children->size() && !issue_.failed; ++i)
      BuildObject((*children)[i], path + "/children/" + std::to_string(i), g, nullptr, false);
    --childrenDepth_;
  }
  return g;
}

GameObject* ObjectBuilder::Resolve(const std::string& ref) const {
  if (!ref.starts_with("#") || roots_.empty()) return nullptr;
  const std::string_view path = std::string_view(ref).substr(1);
  if (!sceneRefs_) return Walk(roots_.front(), path);
  // In a scene the first step names one of the root objects.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // The first root of that name decides: if the rest of the path is not found below it, later
  // roots of the same name are not tried.
  for (GameObject* root : roots_) {
    if (first.empty() || root->name != first) continue;
    if (slash == std::string_view::npos) return root;
    return Walk(root, path.substr(slash + 1));
  }
  return nullptr;
}

// Call this only after the last root is built, since a path may lead to an object that comes later
// in the JSON.
void ObjectBuilder::ResolveReferences() {
  const JsonFieldReader::RefResolver resolver = [this](const std::string& ref) { return Resolve(ref); };
  for (const Loaded& entry : loaded_) {
    if (issue_.failed) return;
    JsonFieldReader reader(*entry.json, entry.path, JsonFieldReader::Phase::Refs, issue_, &resolver);
    entry.component->Fields(reader);
  }
}

// Components run in the order they were attached, a parent's before its children's. This does not
// look at issue_, so test failed() first.
void ObjectBuilder::RunLoadedChecks() {
  for (const Loaded& entry : loaded_) entry.component->OnValidateLoaded();
}

}  // namespace engine
