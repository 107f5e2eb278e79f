#pragma once
// Resources: stored objects (<path>.json) and text resources (<path>.txt)
// found in any folder named "Resources" under Assets/. Loaded templates are
// checked fully (JSON syntax, component types, field names and types, "#path"
// references) and cached. A failure is one error line with the file, the JSON
// path and, for syntax errors, line and column; the call returns nothing.
//
// Every file carries "version" (1 to kStoredVersion); any other is an error.
// Layers are stored by name from the layer table ("layer": "PassPoint") and
// enums with stored names by name ("levelType": "Draw"); an unknown name is
// an error naming the file and JSON path. Numbers are still read.
//
// Templates. A file may name a base, another stored object by resource path:
//   {"version": 1, "base": "Templates/EraseLevel", "name": "Level5", ...}
// The result is the base's tree with the file merged onto it (a base may
// itself have a base; bases of bases apply first):
//   - "name", "active", "layer": the file's value wins.
//   - "transform" / "rect": merged key by key, the file's keys win.
//   - "components": a file component matches the base's component of the
//     same "type" (the k-th of a type matches the k-th); its fields replace
//     the base's field by field, and a list or record field is replaced
//     whole. A component of a type the base lacks is added after the base's.
//   - "children": a file child matches the base's child of the same "name"
//     and is merged by these same rules. A child with a new name goes
//     where the file puts it: after the base child the file names before it,
//     else before the first base child the file names after it, else last.
//   - {"name": "X", "remove": true} among the children, or {"type": "T",
//     "remove": true} among the components, drops the base's one; removing
//     what the base lacks is an error.
// "#path" references are resolved in the merged tree, so a file may point at
// objects of its base and the base at objects every file provides.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Transform;

// A loaded, checked template of a stored object.
class Prefab {
 public:
  const std::string& file() const { return file_; }
  const nlohmann::json& json() const { return *json_; }
  // The registered type name of the root's first non-transform component
  // ("" when it has none).
  const std::string& rootComponentType() const { return rootType_; }
  // True when the root's first non-transform component is a T.
  template <class T>
  bool RootIs() const;

 private:
  friend class Resources;
  std::string file_;
  std::shared_ptr<nlohmann::json> json_;
  std::string rootType_;
  std::shared_ptr<GameObject> sample_;  // detached template, never updated
  const GameObject* Sample() const { return sample_.get(); }
};

class Resources {
 public:
  // Where Assets/ lives; defaults to the source tree's Assets/ or ./Assets
  // (an empty dir goes back to that default). Rescans and forgets the cache.
  static void SetAssetsRoot(const std::string& dir);
  static const std::string& AssetsRoot();
  // The places a program looks for Assets/, in order: the folder `chosen`
  // alone when one is given; otherwise next to the executable, the installed
  // share folder beside its bin folder, then the source tree of a developer
  // build.
  static std::vector<std::string> AssetsPlaces(const std::string& executableFolder,
                                               const std::string& chosen);
  // Uses the first of AssetsPlaces that is a folder. False when none is,
  // with one line naming every place tried in error.
  static bool FindAssetsRoot(const std::string& executableFolder, const std::string& chosen,
                             std::string& error);
  // Rescans the Resources folders; a name found in two of them is an error line.
  static void Scan();

  // A stored object at "Levels/Level3" -> ".../Resources/Levels/Level3.json".
  static const Prefab* Load(const std::string& path);
  // A text resource ("tarn_mediation_config" -> ".../tarn_mediation_config.txt").
  static std::optional<std::string> LoadText(const std::string& path);
  // True when a stored object file exists at path (nothing is parsed).
  static bool Exists(const std::string& path);
  // Full path of a file under Assets/ ("Sprites/ui/button.svg").
  static std::string AssetPath(const std::string& relative);

  // Builds a live copy of the template under parent (nullptr: scene root).
  // Every component of the copy Awakes before Instantiate returns; Start comes
  // in the next start phase.
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent);

  // Builds a stored object from a JSON text (a test fixture, a scene file);
  // `file` names it in error lines. Returns nullptr on any error.
  static GameObject* BuildFromText(const std::string& text, const std::string& file, Transform* parent);
  // Parses and checks a stored object held in text; nullptr on any error.
  static std::unique_ptr<Prefab> PrefabFromText(const std::string& text, const std::string& file);

  // Writes an object tree back as stored JSON (fields from each Fields list).
  // References into the tree are saved as "#path" from root; others as null.
  static nlohmann::json Save(const GameObject& root);
  // A readable dump of the tree and every component's fields, for debugging.
  static std::string Print(const GameObject& root);
  // Checks the references of every component in the tree: each problem (a
  // destroyed target, a target outside the tree and, when asked, an empty
  // reference) is one line naming the object, component and field.
  static std::vector<std::string> Validate(const GameObject& root, bool emptyRefsAreProblems = false);

  // Forgets every loaded template (pointers from Load become invalid).
  static void ClearCache();

 private:
  // PrefabFromText without the log line: error receives it instead.
  static std::unique_ptr<Prefab> CheckedPrefab(const std::string& text, const std::string& file,
                                               std::string& error);
};

template <class T>
bool Prefab::RootIs() const {
  const GameObject* s = Sample();
  return s && s->template GetComponent<T>() != nullptr;
}

}  // namespace engine
