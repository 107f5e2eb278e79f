#pragma once
// GameObject: a named node of the scene with a Transform (or RectTransform),
// an active flag, a layer and components. A GameObject owns its children and
// its components; the Scene owns the roots. Destruction is deferred to the end
// of the frame (see Destroy).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class RectTransform;
class Scene;

class GameObject : public Object {
 public:
  // A new active object with a plain Transform, under parent or at the scene root.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // A new active object with a RectTransform (UI).
  static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr);

  ~GameObject() override;

  std::string name;
  int layer = 0;  // 0..31; physics category bit is 1 << layer

  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const;  // nullptr for a plain Transform

  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // True once Destroy was called on this object or an ancestor.
  bool IsDestroyed() const;
  // True when DontDestroyOnLoad kept this object's root.
  bool IsKeptOnLoad() const;

  // nullptr (with an error line) when the component cannot be added (a second
  // Transform).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Adds a component made elsewhere (the resource loader makes them by type name).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Children in sibling order.
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }
  // "Root/Child/Grandchild", for logs and stored references.
  std::string Path() const;
  // The object at a relative path such as "Items/Apple", or nullptr.
  GameObject* Find(const std::string& relativePath) const;

  Scene* scene() const { return scene_; }

  // A detached object: it belongs to no scene, so none of its hooks ever run.
  // Resources keeps its checked templates this way.
  static std::unique_ptr<GameObject> CreateDetached(const std::string& name, bool rect);
  // Moves a detached object under this detached one, as its last child.
  // Returns nullptr (and drops child) when either belongs to a scene or child
  // already has a parent.
  GameObject* AddDetachedChild(std::unique_ptr<GameObject> child);

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject* object);
  GameObject(std::string name_, bool rect);
  static GameObject* MakeLive(const std::string& name, bool rect, Transform* parent);
  // Takes this object out of its parent's children (or the scene's roots) and
  // hands over ownership; nullptr for a detached root, which someone else owns.
  std::unique_ptr<GameObject> DetachFromParent();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // nullptr for templates kept by Resources
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
};

inline std::unique_ptr<GameObject> GameObject::CreateDetached(const std::string& name, bool rect) {
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<GameObject>(new GameObject(name, rect));
}

inline GameObject* GameObject::AddDetachedChild(std::unique_ptr<GameObject> child) {
  if (!child || scene_ || child->scene_ || child->parent_ || child.get() == this) return nullptr;
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

// Deferred: the object (with its children) or the component goes at the end
// of the frame; until then it still exists but gets no further Update.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (its root, for a child) alive across Scene::Load.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
