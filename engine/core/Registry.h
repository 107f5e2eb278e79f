#pragma once
// The component registry: each component type registers once, by name, with
// a factory and the methods Invoke may call by name. Stored objects name
// their components by these names.
//
//   // in DrawLevelController.cpp
//   const bool kRegistered = engine::RegisterComponent<DrawLevelController>(
//       "DrawLevelController", {{"ShowSolved", &DrawLevelController::ShowSolved}});
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct ComponentInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::map<std::string, std::function<void(Component&)>> methods;
  // True when a component is of this type or derives from it, so a method a
  // base class registered is found for its subclasses too.
  std::function<bool(const Component&)> isInstance;
};

class ComponentRegistry {
 public:
  static bool Register(ComponentInfo info);  // false (and an error line) on a duplicate name
  static const ComponentInfo* Find(const std::string& name);
  static const ComponentInfo* Find(std::type_index type);
  static std::vector<std::string> Names();  // sorted
  // The invocable method `method` of c's class or of a registered base class;
  // nullptr when there is none.
  static const std::function<void(Component&)>* FindMethod(const Component& c, const std::string& method);
};

template <class T>
bool RegisterComponent(const char* name,
                       std::initializer_list<std::pair<const char*, void (T::*)()>> methods = {}) {
  ComponentInfo info;
  info.name = name;
  info.type = typeid(T);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.make = [] { return std::unique_ptr<Component>(new T()); };
  info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  for (const auto& [method, fn] : methods) {
    auto member = fn;
    info.methods[method] = [member](Component& c) { (static_cast<T&>(c).*member)(); };
  }
  return ComponentRegistry::Register(std::move(info));
}

}  // namespace engine
