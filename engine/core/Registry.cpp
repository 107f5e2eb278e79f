/*
 * Keeps one ComponentInfo per component type and finds it by name or by C++ type. Register checks
 * both keys before it stores anything, so a refused entry leaves the tables as they were.
 * FindMethod builds on the type lookup and falls back to a scan of all entries for inherited
 * methods.
 */
#include "engine/core/Registry.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Component types register from static initialisers in any order, so the
// tables are built on first use.
struct RegistryTables {
  std::map<std::string, ComponentInfo> byName;
  // Points into byName, whose map nodes stay put as others are inserted; erasing an entry there
  // would leave a dangling pointer here.
  std::unordered_map<std::type_index, const ComponentInfo*> byType;
};

RegistryTables& Tables() {
  static RegistryTables tables;
  return tables;
}

}  // namespace

bool ComponentRegistry::Register(ComponentInfo info) {
  RegistryTables& t = Tables();
  if (info.name.empty()) {
    Log::Error("ComponentRegistry: a component type was registered without a name");
    return false;
  }
  if (t.byName.contains(info.name)) {
    Log::Error("ComponentRegistry: component type \"" + info.name + "\" is registered twice");
    return false;
  }
  if (t.byType.contains(info.type)) {
    Log::Error("ComponentRegistry: one class is registered as \"" + t.byType[info.type]->name +
               "\" and as \"" + info.name + "\"");
    return false;
  }
  // Copied first because info is moved in the same call that needs its name as the key.
  const std::string name = info.name;
  const ComponentInfo& stored = t.byName.emplace(name, std::move(info)).first->second;
  t.byType[stored.type] = &stored;
  return true;
}

const ComponentInfo* ComponentRegistry::Find(const std::string& name) {
  const RegistryTables& t = Tables();
  const auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentInfo* ComponentRegistry::Find(std::type_index type) {
  const RegistryTables& t = Tables();
  const auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, info] : Tables().byName) names.push_back(name);
  return names;
}

// The component's exact class wins over its bases. Among several matching bases, the first in name
// order is taken, as byName is sorted. The result points into the table, so the caller does not
// own it.
const std::function<void(Component&)>* ComponentRegistry::FindMethod(const Component& c,
                                                                     const std::string& method) {
  if (const ComponentInfo* own = Find(typeid(c))) {
    if (const auto it = own->methods.find(method); it != own->methods.end()) return &it->second;
  }
  // A base class may have registered it (an abstract base has no factory but
  // still lists its methods).
  for (const auto& [name, info] : Tables().byName) {
    const auto it = info.methods.find(method);
    // An empty isInstance is tested first, since calling an empty std::function throws.
    if (it != info.methods.end() && info.isInstance && info.isInstance(c)) return &it->second;
  }
  return nullptr;
}

}  // namespace engine
