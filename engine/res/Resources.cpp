/*
 * Finds, checks, caches and copies stored objects, and turns object trees back into JSON, text or
 * a list of reference problems. Scan maps each file's path below a Resources folder to its full
 * path; Load looks a path up there, has CheckedPrefab parse, merge and build it detached, and
 * keeps the outcome in the one ResourceState behind State(). Instantiate then builds a live tree
 * from the template's JSON, not from its detached sample. Save, Print and Validate walk a
 * GameObject tree depth first and hand visitors to the components' Fields, passing over
 * transforms, whose pose Save and Print write separately.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/res/FieldPrinter.h"
#include "engine/res/JsonFieldWriter.h"
#include "engine/res/ObjectBuilder.h"
#include "engine/res/ReferenceChecker.h"
#include "engine/res/StoredFormats.h"
#include "engine/res/StoredJson.h"
#include "engine/res/StoredPose.h"
#include "engine/res/StoredTemplate.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// prefab is null for a load that failed while the file was read or checked; error is then the line
// to log again. A path that is unsafe or not indexed gets no entry at all.
struct CachedLoad {
  std::unique_ptr<Prefab> prefab;
  std::string error;  // the error line of a failed load, repeated on each later call
};

struct ResourceState {
  ResourceState() {
    // The templates kept here are Objects; taking a handle slot first makes
    // sure the slot table is built before, and so torn down after, this state.
    const Object probe;
  }
  std::string assetsRoot;
  bool scanned = false;
  std::map<std::string, std::string> files;  // "Levels/Level3.json" -> full path
  std::map<std::string, CachedLoad> prefabs;
  std::map<std::string, std::string> texts;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

// The source tree's Assets/, compiled in for developer builds and tests
// (empty in packaged builds).
const char* const kSourceAssets = TR_SOURCE_ASSETS;
// The installed share folder, relative to the folder of the executable.
const char* const kDataFromBin = TR_DATA_FROM_BIN;

std::string DefaultAssetsRoot() {
  std::error_code ec;
  const std::string source = kSourceAssets;
  return !source.empty() && fs::is_directory(source, ec) ? source : std::string("./Assets");
}

// Names that come from data or the command line stay inside the assets
// folder: relative, forward slashes, no "." or ".." steps.
bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash show up as an empty last step. For "Levels/" (7 characters) the
  // first step ends at 6, start becomes 7, and the step from 7 is empty, so the path is refused.
  // "Levels/Level3" passes: start ends at 14, beyond its 13 characters.
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string step = path.substr(start, slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = slash + 1;
  }
  return true;
}

// The full path of an indexed resource file, or "" when there is none.
std::string IndexedFile(const std::string& relative) {
  ResourceState& s = State();
  // The index is built on the first lookup and then reused, so files added to disk later stay
  // unseen until Scan or SetAssetsRoot runs again.
  if (!s.scanned) Resources::Scan();
  const auto it = s.files.find(relative);
  return it == s.files.end() ? std::string() : it->second;
}

// True when an earlier sibling of g has g's name, so a path finds that one.
bool IsShadowed(const GameObject& g) {
  const GameObject* parent = g.parentObject();
  if (!parent) return false;
  for (const auto& sibling : parent->children()) {
    if (sibling.get() == &g) return false;
    if (sibling->name == g.name) return true;
  }
  return false;
}

// "#Items/Apple" for a target inside root's tree ("#" for root itself), else
// null. `shadowed` is set when the path would find another object first.
nlohmann::json RefFromRoot(const GameObject& root, const GameObject* target, bool* shadowed = nullptr) {
  std::string path;
  // Climbs from the target and puts each name in front: for Apple in Items, path grows from
  // "Apple" to "Items/Apple" and gets its "#" on reaching root. The root's own name is left out,
  // so the reference does not depend on it. Climbing past the top without meeting root gives null,
  // as does a null target.
  for (const GameObject* g = target; g; g = g->parentObject()) {
    if (g == &root) return "#" + path;
    if (shadowed && IsShadowed(*g)) *shadowed = true;
    path = path.empty() ? g->name : g->name + "/" + path;
  }
  return nullptr;
}

bool InTree(const GameObject& root, const GameObject* target) {
  for (const GameObject* g = target; g; g = g->parentObject())
    if (g == &root) return true;
  return false;
}

// typeid on a reference gives the run-time type, so a component is looked up by its own class and
// not as Component. The result is null when that class is not registered.
const ComponentInfo* InfoOf(const Component& c) {
  return ComponentRegistry::Find(std::type_index(typeid(c)));
}

std::string TypeNameOf(const Component& c) { return ShortTypeName(typeid(c).name()); }

bool IsTransform(const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; }

// Builds the stored form of g and, by calling itself, of its children in order. "version" is not
// written here because it belongs on the root alone; Save adds it.
nlohmann::json SaveObject(const GameObject& g, const JsonFieldWriter::RefWriter& refs) {
  nlohmann::json j = nlohmann::json::object();
  j["name"] = g.name;
  j["active"] = g.activeSelf();
  const std::string layerName = LayerMask::LayerToName(g.layer);
  if (layerName.empty())
    j["layer"] = g.layer;
  else
    j["layer"] = layerName;
  if (RectTransform* rt = g.rectTransform()) {
    RectPose pose = RectPose::Of(*rt);
    nlohmann::json& out = j["rect"] = nlohmann::json::object();
    JsonFieldWriter writer(out, refs);
    pose.Fields(writer);
  } else if (Transform* t = g.transform()) {
    PlainPose pose = PlainPose::Of(*t);
    nlohmann::json& out = j["transform"] = nlohmann::json::object();
    JsonFieldWriter writer(out, refs);
    pose.Fields(writer);
  }
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : g.components()) {
    if (IsTransform(*c)) continue;
    const ComponentInfo* info = InfoOf(*c);
    if (!info) {
      Log::Error("Resources: " + g.Path() + ": a component of unregistered type " + TypeNameOf(*c) +
                 " is left out of the saved object");
      continue;
    }
    nlohmann::json entry = {{"type", info->name}};
    if (!c->enabled()) entry["enabled"] = false;
    JsonFieldWriter writer(entry, refs);
    c->Fields(writer);
    components.push_back(std::move(entry));
  }
  j["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : g.children()) children.push_back(SaveObject(*child, refs));
  j["children"] = std::move(children);
  return j;
}

void PrintObject(const GameObject& g, int depth, const FieldPrinter::RefNamer& names, std::string& out) {
  // Two spaces per level: at depth 1 the object's name is indented by 2 and its component names by
  // 4, and the component fields are printed at depth 3.
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out += indent + g.name + (g.activeSelf() ? "" : " (inactive)") + " layer " + std::to_string(g.layer) + "\n";
  if (RectTransform* rt = g.rectTransform()) {
    RectPose pose = RectPose::Of(*rt);
    FieldPrinter printer(out, depth + 1, names);
    printer.Field("rect", pose);
  } else if (Transform* t = g.transform()) {
    PlainPose pose = PlainPose::Of(*t);
    FieldPrinter printer(out, depth + 1, names);
    printer.Field("transform", pose);
  }
  for (const auto& c : g.components()) {
    if (IsTransform(*c)) continue;
    const ComponentInfo* info = InfoOf(*c);
    out += indent + "  " + (info ? info->name : TypeNameOf(*c)) + (c->enabled() ? "" : " (disabled)") + "\n";
    FieldPrinter printer(out, depth + 2, names);
    c->Fields(printer);
  }
  for (const auto& child : g.children()) PrintObject(*child, depth + 1, names, out);
}

void ValidateObject(const GameObject& g, const ReferenceChecker::InTree& inTree, bool emptyIsProblem,
                    std::vector<std::string>& problems) {
  for (const auto& c : g.components()) {
    if (IsTransform(*c)) continue;
    const ComponentInfo* info = InfoOf(*c);
    // A component of an unregistered type is checked too, under its C++ type name, although Save
    // would leave it out.
    ReferenceChecker checker(g.Path() + ": " + (info ? info->name : TypeNameOf(*c)), inTree, emptyIsProblem,
                             problems);
    c->Fields(checker);
  }
  for (const auto& child : g.children()) ValidateObject(*child, inTree, emptyIsProblem, problems);
}

}  // namespace

void Resources::SetAssetsRoot(const std::string& dir) {
  ResourceState& s = State();
  s.assetsRoot = dir;
  // Cached entries are keyed by resource path alone, so those of the old folder would answer for
  // the new one. Clearing them also ends the life of every Prefab handed out by Load.
  s.prefabs.clear();
  s.texts.clear();
  Scan();
}

const std::string& Resources::AssetsRoot() {
  ResourceState& s = State();
  if (s.assetsRoot.empty()) s.assetsRoot = DefaultAssetsRoot();
  return s.assetsRoot;
}

std::vector<std::string> Resources::AssetsPlaces(const std::string& executableFolder,
                                                 const std::string& chosen) {
  if (!chosen.empty()) return {chosen};
  std::vector<std::string> places;
  if (!executableFolder.empty()) {
    const fs::path bin(executableFolder);
    places.push_back((bin / "Assets").lexically_normal().string());
    places.push_back((bin / kDataFromBin / "Assets").lexically_normal().string());
  }
  if (*kSourceAssets) places.push_back(fs::path(kSourceAssets).lexically_normal().string());
  return places;
}

bool Resources::FindAssetsRoot(const std::string& executableFolder, const std::string& chosen,
                               std::string& error) {
  const std::vector<std::string> places = AssetsPlaces(executableFolder, chosen);
  for (const std::string& place : places) {
    std::error_code ec;
    if (fs::is_directory(place, ec)) {
      SetAssetsRoot(place);
      return true;
    }
  }
  error = chosen.empty() ? "no Assets folder found; tried " : "--assets: no folder at ";
  for (size_t i = 0; i < places.size(); ++i) error += (i ? ", " : "") + places[i];
  return false;
}

void Resources::Scan() {
  ResourceState& s = State();
  // Set before the folder check, so a missing assets folder is reported by this scan and not again
  // on each later lookup.
  s.scanned = true;
  s.files.clear();
  const fs::path root = AssetsRoot();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Log::Error("Resources: no assets folder at \"" + root.string() + "\"; nothing can be loaded");
    return;
  }
  // Every folder named Resources, in a fixed order so the first of two
  // clashing files is always the same one.
  std::vector<fs::path> folders;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // A Resources folder inside another one is listed too, so a file in it gets two names:
    // "A/Resources/x.json" from the outer folder and "x.json" from the inner one.
    if (it->is_directory(ec) && it->path().filename() == "Resources") folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end());
  std::map<std::string, std::string> foundIn;  // resource file -> folder, relative to the assets root
  for (const fs::path& folder : folders) {
    const std::string folderName = fs::relative(folder, root, ec).generic_string();
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // Everything but a folder is indexed, links and odd files too, so a
      // load names the real reason one cannot be read ("is a link to a file
      // that does not exist") instead of calling it missing.
      if (it->is_directory(ec)) continue;
      // Named by where it sits, not by where a link leads.
      const std::string relative = it->path().lexically_relative(folder).generic_string();
      // emplace leaves an existing entry alone, so on a clash `at` is the first folder in sorted
      // order, and the index keeps that folder's file.
      const auto [at, inserted] = foundIn.emplace(relative, folderName);
      if (!inserted) {
        Log::Error("Resources: \"" + relative + "\" is in two Resources folders, \"" + at->second +
                   "\" and \"" + folderName + "\"; the one in \"" + at->second + "\" is used");
        continue;
      }
      s.files[relative] = it->path().string();
    }
  }
}

const Prefab* Resources::Load(const std::string& path) {
  ResourceState& s = State();
  // A failed load is answered from the cache as well: its error is logged again without reading
  // the file. ClearCache or SetAssetsRoot gives it another try; Scan alone does not.
  if (const auto cached = s.prefabs.find(path); cached != s.prefabs.end()) {
    if (!cached->second.prefab) Log::Error(cached->second.error);
    return cached->second.prefab.get();
  }
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: \"" + path + "\" is not a resource path (relative, no \".\" or \"..\" steps)");
    return nullptr;
  }
  const std::string file = path + ".json";
  const std::string full = IndexedFile(file);
  // Returns before an entry is made, so a missing file is not remembered and can load once a new
  // Scan has indexed it.
  if (full.empty()) {
    Log::Error("Resources: no stored object \"" + path + "\" (" + file + " in a Resources folder)");
    return nullptr;
  }
  CachedLoad& entry = s.prefabs[path];
  std::string text;
  std::string why;
  if (!ReadWholeFile(full, text, &why)) {
    entry.error = file + ": " + why;
    Log::Error(entry.error);
    return nullptr;
  }
  entry.prefab = CheckedPrefab(text, file, entry.error);
  if (!entry.prefab) Log::Error(entry.error);
  return entry.prefab.get();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  ResourceState& s = State();
  if (const auto cached = s.texts.find(path); cached != s.texts.end()) return cached->second;
  if (!IsSafeRelativePath(path)) {
    Log::Error("Resources: \"" + path + "\" is not a resource path (relative, no \".\" or \"..\" steps)");
    return std::nullopt;
  }
  const std::string file = path + ".txt";
  const std::string full = IndexedFile(file);
  std::string text;
  if (full.empty()) {
    Log::Error("Resources: no text resource \"" + path + "\" (" + file + " in a Resources folder)");
    return std::nullopt;
  }
  std::string why;
  if (!ReadWholeFile(full, text, &why)) {
    Log::Error(file + ": " + why);
    return std::nullopt;
  }
  // Only successful reads are kept; unlike in Load, a failed one is tried again on the next call.
  s.texts[path] = text;
  return text;
}

bool Resources::Exists(const std::string& path) {
  // Answers from the index alone: true does not promise that Load will succeed, and an unsafe path
  // is simply false, with no error line for it.
  return IsSafeRelativePath(path) && !IndexedFile(path + ".json").empty();
}

std::string Resources::AssetPath(const std::string& relative) {
  if (!IsSafeRelativePath(relative)) {
    Log::Error("Resources: \"" + relative + "\" is not a path inside the assets folder");
    return {};
  }
  return AssetsRoot() + "/" + relative;
}

// The caller owns the result, which does not enter the cache, so the same text is parsed anew on
// each call. A base named in the text is still looked up in the scanned Resources folders.
std::unique_ptr<Prefab> Resources::PrefabFromText(const std::string& text, const std::string& file) {
  std::string error;
  std::unique_ptr<Prefab> prefab = CheckedPrefab(text, file, error);
  if (!prefab) Log::Error(error);
  return prefab;
}

std::unique_ptr<Prefab> Resources::CheckedPrefab(const std::string& text, const std::string& file,
                                                 std::string& error) {
  nlohmann::json parsed;
  // Later versions are expanded to version 1 before bases are merged, so the builder, which wants
  // version 1 at the root, needs to know one format only.
  if (!ParseStoredJson(text, file, parsed, error) || !ExpandStoredVersion(parsed, file, error))
    return nullptr;
  // A base of a later version is read as its version-1 expansion; a fault in
  // it is reported as the base's own error line.
  std::string baseError;
  const StoredTextReader readBase = [&baseError](const std::string& path, std::string& baseText,
                                                 std::string& baseFile) {
    baseFile = path + ".json";
    const std::string full = IsSafeRelativePath(path) ? IndexedFile(baseFile) : std::string();
    if (full.empty() || !ReadWholeFile(full, baseText)) return false;
    nlohmann::json base;
    if (!ParseStoredJson(baseText, baseFile, base, baseError)) return true;  // the merge reports it
    const auto version = base.is_object() ? base.find("version") : base.end();
    // A base of version 1 or below, or whose version is absent or not an integer, is passed on
    // untouched, leaving any complaint to the later steps. A version 2 base would be expanded and
    // dumped back to text, because the merge takes its bases as text.
    if (version == base.end() || !version->is_number_integer() || version->get<int64_t>() <= 1) return true;
    if (!ExpandStoredVersion(base, baseFile, baseError)) return false;
    baseText = base.dump();
    return true;
  };
  if (!ApplyStoredBase(parsed, file, readBase, error)) {
    // baseError is filled when a base could not be parsed or expanded; its line then replaces the
    // message of the merge.
    if (!baseError.empty()) error = baseError;
    return nullptr;
  }
  auto json = std::make_shared<nlohmann::json>(std::move(parsed));
  // Building a detached copy checks everything a live build needs, references
  // included, without any hook running.
  ObjectBuilder builder(ObjectBuilder::Target::Detached);
  builder.BuildRoot(*json, nullptr);
  if (!builder.failed()) builder.ResolveReferences();
  // Ownership moves here whether or not the build failed: a partial tree is freed on the early
  // return, a whole one becomes the prefab's sample.
  std::vector<std::unique_ptr<GameObject>> trees = builder.TakeDetached();
  if (builder.failed() || trees.empty()) {
    error = builder.issue().Line(file);
    return nullptr;
  }
  auto prefab = std::make_unique<Prefab>();
  prefab->file_ = file;
  prefab->json_ = std::move(json);
  prefab->sample_ = std::move(trees.front());
  for (const auto& c : prefab->sample_->components()) {
    if (IsTransform(*c)) continue;
    if (const ComponentInfo* info = InfoOf(*c)) prefab->rootType_ = info->name;
    break;
  }
  return prefab;
}

GameObject* Resources::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab.json_) {
    Log::Error("Resources: Instantiate of an empty template");
    return nullptr;
  }
  GameObject* parentObject = parent ? parent->gameObject() : nullptr;
  // A given parent must belong to a scene, since the copy is built in that same scene; without a
  // parent the active scene is used.
  if (parent && (!parentObject || !parentObject->scene())) {
    Log::Error("Resources: " + prefab.file() + " cannot be made under a parent that is not in the scene");
    return nullptr;
  }
  Scene& scene = parentObject ? *parentObject->scene() : Scene::Active();
  // From here on each way out has to call EndBuild, or the scene would be left in the middle of a
  // build.
  scene.BeginBuild();
  ObjectBuilder builder(ObjectBuilder::Target::Live);
  GameObject* root = builder.BuildRoot(prefab.json(), parent);
  if (!builder.failed()) builder.ResolveReferences();
  if (builder.failed()) {
    // Cannot happen for a checked template unless a Fields list depends on
    // more than its data; the partial copy goes at the end of the frame.
    Log::Error(builder.issue().Line(prefab.file()));
    if (root) Destroy(root);
    scene.EndBuild();
    return nullptr;
  }
  // Runs after ResolveReferences, so the checks see references already set, and before EndBuild
  // closes the build.
  builder.RunLoadedChecks();
  scene.EndBuild();
  return root;
}

GameObject* Resources::BuildFromText(const std::string& text, const std::string& file, Transform* parent) {
  const std::unique_ptr<Prefab> prefab = PrefabFromText(text, file);
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

nlohmann::json Resources::Save(const GameObject& root) {
  const JsonFieldWriter::RefWriter refs = [&root](GameObject* target) {
    bool shadowed = false;
    nlohmann::json ref = RefFromRoot(root, target, &shadowed);
    // With two children of root named Apple, a reference to the second is written as "#Apple",
    // which a path search answers with the first. The save still goes on; the error line is the
    // only sign.
    if (shadowed)
      Log::Error("Resources: saving " + root.name + ": the reference to " + target->Path() + " is saved as " +
                 ref.dump() + ", which finds an earlier object of the same name when loaded");
    return ref;
  };
  nlohmann::json j = SaveObject(root, refs);
  j["version"] = 1;
  return j;
}

std::string Resources::Print(const GameObject& root) {
  const FieldPrinter::RefNamer names = [&root](GameObject* target) {
    const nlohmann::json ref = RefFromRoot(root, target);
    return ref.is_string() ? ref.get<std::string>() : target->Path();
  };
  std::string out;
  PrintObject(root, 0, names, out);
  return out;
}

std::vector<std::string> Resources::Validate(const GameObject& root, bool emptyRefsAreProblems) {
  // Declared as InTree, the std::function type, because the checkers keep a reference to it; it
  // has to live until the walk ends.
  const ReferenceChecker::InTree inTree = [&root](const GameObject* target) { return InTree(root, target); };
  std::vector<std::string> problems;
  ValidateObject(root, inTree, emptyRefsAreProblems, problems);
  return problems;
}

// Every Prefab from Load dies here, and remembered failures are forgotten too. The file index
// stays, so files new on disk also need a Scan.
void Resources::ClearCache() {
  ResourceState& s = State();
  s.prefabs.clear();
  s.texts.clear();
}

}  // namespace engine
