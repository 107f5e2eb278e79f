/*
 * Answers a component's questions about its object and passes changes of its enabled flag on to
 * the scene. The object pointer may be null, and the accessors here allow for that. Type names
 * come from the registry first and from the compiler's own type information otherwise.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// "game::Foo" for a class nobody registered, without its namespace.
std::string ReadableName(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  // A template's name stays whole, because its last "::" may lie inside the angle brackets.
  if (name.find('<') == std::string::npos) {
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  }
  return name;
}

}  // namespace

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

RectTransform* Component::rectTransform() const { return owner_ ? owner_->rectTransform() : nullptr; }

void Component::Update() {
  noUpdate_ = true;
  detail::NoteHierarchyChange();
}

void Component::SetEnabled(bool value) {
  if (IsTransform()) {
    Log::Error("SetEnabled: the Transform of " + (owner_ ? owner_->Path() : std::string("?")) +
               " is always enabled");
    return;
  }
  // Setting the value it already has ends here, so the scene hears only of real changes.
  if (enabled_ == value) return;
  enabled_ = value;
  detail::NotePoseChange();
  detail::NoteHierarchyChange();
  if (owner_ && owner_->scene()) owner_->scene()->OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// A component without an object counts as destroyed, and so does one whose object or any ancestor
// is marked.
bool Component::IsDestroyed() const { return destroyed_ || !owner_ || owner_->IsDestroyed(); }

const char* Component::TypeName() const {
  const std::type_index type = typeid(*this);
  if (const ComponentInfo* info = ComponentRegistry::Find(type)) return info->name.c_str();
  // Kept for the run so the pointer stays valid.
  static std::unordered_map<std::type_index, std::string> unregistered;
  // Entries of an unordered_map do not move when others are added, so pointers handed out earlier
  // stay good.
  auto it = unregistered.find(type);
  if (it == unregistered.end()) it = unregistered.emplace(type, ReadableName(type.name())).first;
  return it->second.c_str();
}

}  // namespace engine
