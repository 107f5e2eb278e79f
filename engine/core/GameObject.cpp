/*
 * Builds and takes apart the object tree and answers questions about it by walking parent links.
 * Owning pointers run downward through children_ and components_, while parent_, owner_ and scene_
 * are plain back pointers that must be set whenever ownership moves. Changes to the tree are
 * announced through the detail::Note calls, and the scene, when there is one, is told of
 * activation changes, added components and destroy requests. An object whose scene_ is null is a
 * template: it can be edited, but the scene hears nothing of it and Destroy refuses it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name_, bool rect) : name(std::move(name_)) {
  std::unique_ptr<Transform> t;
  if (rect)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  // Set by hand, since AttachComponent refuses every Transform. This keeps the Transform first in
  // components_, which the destructor's order relies on.
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Handles to it and its components go empty before any of their
  // destructors run, as when the scene destroys an object.
  ReleaseHandles();
  for (const auto& c : components_) c->ReleaseHandles();
  // Children first, then components last to first, so the Transform goes last
  // and a component's destructor still finds it.
  while (!children_.empty()) {
    // Moved out before the pop, so the child is already gone from children_ when its destructor
    // runs at the end of this pass.
    std::unique_ptr<GameObject> child = std::move(children_.back());
    children_.pop_back();
  }
  while (!components_.empty()) {
    std::unique_ptr<Component> c = std::move(components_.back());
    components_.pop_back();
  }
}

// The raw pointer g is taken before ownership moves to the parent or the scene, and stays good
// because only the unique_ptr moves.
GameObject* GameObject::MakeLive(const std::string& name, bool rect, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(name, rect));
  GameObject* g = owned.get();
  GameObject* p = parent ? parent->gameObject() : nullptr;
  if (parent && !p)
    Log::Error("GameObject::Create: the parent of \"" + name + "\" has no object; made at the root");
  detail::NoteHierarchyChange();
  if (p) {
    // Under a template the new object is part of the template too.
    g->scene_ = p->scene_;
    g->parent_ = p;
    p->children_.push_back(std::move(owned));
  } else {
    Scene::Active().AdoptRoot(std::move(owned));
  }
  return g;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return MakeLive(name, false, parent);
}

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) {
  return MakeLive(name, true, parent);
}

// The caller becomes the owner, so dropping the result deletes the object and everything below it.
// Only the parent link is cleared; scene_ keeps its value.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    detail::NoteHierarchyChange();
    return owned;
  }
  return scene_ ? scene_->ReleaseRoot(this) : nullptr;
}

RectTransform* GameObject::rectTransform() const { return transform_ ? transform_->AsRect() : nullptr; }

// Only this object's own flag changes; descendants keep theirs, so switching a parent off and on
// brings back the earlier mix of active and inactive children.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  detail::NotePoseChange();
  detail::NoteHierarchyChange();
  if (scene_) scene_->OnActivationChanged(this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

// Destroying a parent need not mark its descendants, because each looks up the chain for the flag.
bool GameObject::IsDestroyed() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g->destroyed_) return true;
  return false;
}

bool GameObject::IsKeptOnLoad() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->dontDestroyOnLoad_;
}

// Takes ownership even on refusal: a rejected component is deleted when this returns.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) {
    Log::Error("AddComponent: no component given for " + Path());
    return nullptr;
  }
  if (component->IsTransform()) {
    Log::Error("AddComponent: " + Path() + " already has its Transform; a second one is not added");
    return nullptr;
  }
  Component* c = component.get();
  // The owner and the list entry must be in place before the scene hears of the component, so that
  // it can reach its object from there.
  c->owner_ = this;
  components_.push_back(std::move(component));
  detail::NoteHierarchyChange();
  if (scene_) scene_->OnComponentAdded(c);
  return c;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* g = parent_; g; g = g->parent_) path = g->name + "/" + path;
  return path;
}

// Matches one name per pass among direct children. "Items/Apple" gives "Items" with the slash at
// 5, then begin is 6 and "Apple" is the last step. Among siblings of the same name the first wins.
GameObject* GameObject::Find(const std::string& relativePath) const {
  if (relativePath.empty()) return nullptr;
  const GameObject* at = this;
  size_t begin = 0;
  while (at) {
    const size_t slash = relativePath.find('/', begin);
    const std::string step =
        relativePath.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    // A leading, doubled or trailing slash leaves an empty step, so "Items/" finds nothing rather
    // than "Items".
    if (step.empty()) return nullptr;
    const GameObject* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name == step) {
        next = child.get();
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

void Destroy(GameObject* object) {
  if (!object) {
    Log::Error("Destroy: no object given");
    return;
  }
  if (!object->scene()) {
    Log::Error("Destroy: " + object->Path() + " is a template, not a live object; left as it is");
    return;
  }
  object->scene()->RequestDestroy(object);
}

void Destroy(Component* component) {
  if (!component) {
    Log::Error("Destroy: no component given");
    return;
  }
  GameObject* g = component->gameObject();
  // The owner is tested first because a component not yet attached has none.
  if (!g || !g->scene()) {
    Log::Error(std::string("Destroy: ") + component->TypeName() + " is not on a live object; left as it is");
    return;
  }
  // transform_ is a plain pointer into components_ and would dangle if its component were removed
  // alone.
  if (component == g->transform()) {
    Log::Error("Destroy: the Transform of " + g->Path() + " cannot be removed; destroy the object instead");
    return;
  }
  g->scene()->RequestDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) {
    Log::Error("DontDestroyOnLoad: no object given");
    return;
  }
  if (!object->scene()) {
    Log::Error("DontDestroyOnLoad: " + object->Path() + " is a template, not a live object");
    return;
  }
  // The flag goes on the root because IsKeptOnLoad reads it only there; the whole tree under that
  // root is therefore kept, not just this object.
  GameObject* root = object;
  while (root->parentObject()) root = root->parentObject();
  root->dontDestroyOnLoad_ = true;
}

}  // namespace engine
