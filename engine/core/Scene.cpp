#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Starts that create more objects with Starts, or destroys whose OnDestroy
// destroys more, are run in rounds; anything still pending after this many
// waits for the next frame rather than looping for ever.
constexpr int kMaxRounds = 32;

// Active in the hierarchy and not on its way out.
bool LiveAndActive(const GameObject* g) { return g->activeInHierarchy() && !g->IsDestroyed(); }

// Handles go empty for the whole subtree before anything in it is freed.
void ReleaseTree(GameObject& g) {
  g.ReleaseHandles();
  for (const auto& c : g.components()) c->ReleaseHandles();
  for (const auto& child : g.children()) ReleaseTree(*child);
}

}  // namespace

Scene::Scene() {
  // The handle table must outlive the objects this scene still holds at exit;
  // touching it here constructs it first, so it is destroyed after the scene.
  (void)detail::LookupSlot(0, 0);
}

// At exit the objects are freed without their hooks: other systems the hooks
// would reach may already be gone.
Scene::~Scene() = default;

Scene& Scene::Active() {
  static Scene scene;
  return scene;
}

GameObject* Scene::Find(const std::string& path) const {
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name != first) continue;
    if (slash == std::string::npos) return root.get();
    if (GameObject* g = root->Find(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

void Scene::Clear() {
  detail::NoteHierarchyChange();
  buildDepth_ = 0;
  building_.clear();
  pendingStart_.clear();
  for (int round = 0; round < kMaxRounds && !roots_.empty(); ++round) {
    std::vector<Handle<GameObject>> roots;
    for (const auto& root : roots_) {
      root->destroyed_ = true;
      roots.emplace_back(root.get());
    }
    for (const Handle<GameObject>& h : roots)
      if (GameObject* g = h.Get()) DestroyNow(g);
  }
  if (!roots_.empty()) {
    Log::Error("Scene::Clear: objects kept being made while the scene was cleared; " +
               std::to_string(roots_.size()) + " freed without their hooks");
    for (const auto& root : roots_) ReleaseTree(*root);
    roots_.clear();
  }
  buildDepth_ = 0;
  building_.clear();
  pendingStart_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  if (buildDepth_ == 0) {
    Log::Error("Scene::EndBuild without a BeginBuild");
    return;
  }
  if (--buildDepth_ > 0) return;
  const std::vector<Handle<Component>> built = std::move(building_);
  building_.clear();
  // Every Awake of the build first, so each component finds the others'
  // instances set; then the OnEnables.
  for (const Handle<Component>& h : built)
    if (Component* c = h.Get()) AwakeIfDue(c);
  for (const Handle<Component>& h : built)
    if (Component* c = h.Get()) SyncEnabled(c);
}

void Scene::RunStarts() {
  for (int round = 0; round < kMaxRounds && !pendingStart_.empty(); ++round) {
    const std::vector<Handle<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Handle<Component>& h : batch) {
      Component* c = h.Get();
      // A component disabled again before its first frame starts when it is
      // next enabled (OnEnable queues it again).
      if (!c || c->started_ || !c->enabledCalled_ || c->IsDestroyed()) continue;
      c->started_ = true;
      detail::NoteHierarchyChange();
      c->Start();
    }
  }
}

template <class Wanted, class Run>
void Scene::RunPhase(PhaseList& list, Wanted wanted, Run run) {
  // The list in hierarchy order, walked afresh only after the hierarchy
  // changed: objects made during the phase wait for the next frame;
  // destroyed or deactivated ones are skipped when their turn comes.
  if (list.changes != detail::gHierarchyChanges) {
    list.changes = detail::gHierarchyChanges;
    list.entries.clear();
    const auto collect = [&list, &wanted](const auto& self, const GameObject& g) -> void {
      if (!g.activeSelf_ || g.destroyed_) return;
      for (const auto& c : g.components_)
        if (c->enabled_ && !c->destroyed_ && wanted(*c))
          list.entries.push_back({c.get(), c->SlotIndex(), c->SlotGeneration()});
      for (const auto& child : g.children_) self(self, *child);
    };
    for (const auto& root : roots_) collect(collect, *root);
  }

  // Over a copy, as a hook may step into another phase. While nothing has
  // changed since the list was made, every entry is as alive, enabled and
  // active as it was then; once something has, the slot check says whether
  // each component is still alive and its object is asked again.
  std::vector<PhaseEntry> nested;
  const bool outermost = !list.walking;
  std::vector<PhaseEntry>& batch = outermost ? list.walked : nested;
  batch.assign(list.entries.begin(), list.entries.end());
  list.walking = true;
  const uint64_t madeAt = list.changes;
  const size_t count = batch.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = batch[i].ptr;
    if (detail::gHierarchyChanges == madeAt) {
      // In a large scene the components, their objects and their transforms
      // lie all over memory: those a few entries ahead are fetched while this
      // one runs, each stage reading what the one before fetched. Only while
      // nothing changed, so every entry ahead is still alive.
      if (i + 8 < count) __builtin_prefetch(batch[i + 8].ptr);
      if (i + 4 < count) __builtin_prefetch(batch[i + 4].ptr->owner_);
      if (i + 2 < count) __builtin_prefetch(batch[i + 2].ptr->owner_->transform_);
    } else {
      const PhaseEntry& e = batch[i];
      if (e.generation == 0 || detail::LookupSlot(e.index, e.generation) != c) continue;
      if (!c->enabled_ || c->destroyed_ || !LiveAndActive(c->owner_)) continue;
    }
    run(*c);
  }
  if (outermost) list.walking = false;
}

void Scene::RunUpdates() {
  RunPhase(
      updaters_, [](const Component& c) { return c.started_ && !c.IsTransform() && !c.noUpdate_; },
      [](Component& c) { c.Update(); });
}

void Scene::RunAnimationUpdates() {
  RunPhase(
      animators_, [](const Component& c) { return c.awoken_ && c.WantsAnimationUpdate(); },
      [](Component& c) { c.AnimationUpdate(); });
}

void Scene::RunDestroys() {
  for (int round = 0; round < kMaxRounds; ++round) {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
    const std::vector<Handle<Component>> components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    const std::vector<Handle<GameObject>> objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (const Handle<Component>& h : components)
      if (Component* c = h.Get()) DestroyComponentNow(c);
    // A child destroyed together with its parent is already gone here.
    for (const Handle<GameObject>& h : objects)
      if (GameObject* g = h.Get()) DestroyNow(g);
  }
}

void Scene::OnComponentAdded(Component* c) { Activate(c); }

void Scene::OnActivationChanged(GameObject* g) { RefreshActivation(g); }

void Scene::OnEnabledChanged(Component* c) { Activate(c); }

void Scene::RequestDestroy(GameObject* g) {
  if (!g || g->destroyed_) return;
  g->destroyed_ = true;
  detail::NoteHierarchyChange();
  pendingDestroy_.emplace_back(g);
}

void Scene::RequestDestroy(Component* c) {
  if (!c || c->destroyed_ || c->IsTransform()) return;
  c->destroyed_ = true;
  detail::NoteHierarchyChange();
  pendingComponentDestroy_.emplace_back(c);
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> g, int index) {
  if (!g) return;
  g->scene_ = this;
  g->parent_ = nullptr;
  detail::NoteHierarchyChange();
  const int size = static_cast<int>(roots_.size());
  const int at = index < 0 || index > size ? size : index;
  roots_.insert(roots_.begin() + at, std::move(g));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* g) {
  const auto it = std::find_if(roots_.begin(), roots_.end(), [g](const auto& r) { return r.get() == g; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  detail::NoteHierarchyChange();
  return owned;
}

void Scene::Activate(Component* c) {
  AwakeIfDue(c);
  SyncEnabled(c);
}

void Scene::AwakeIfDue(Component* c) {
  if (c->awoken_ || c->destroyed_ || c->IsTransform() || !LiveAndActive(c->owner_)) return;
  if (buildDepth_ > 0) {
    // Woken with the rest of the build when it ends.
    building_.emplace_back(c);
    return;
  }
  c->awoken_ = true;
  detail::NoteHierarchyChange();
  c->Awake();
}

void Scene::SyncEnabled(Component* c) {
  if (c->IsTransform()) return;
  const bool shouldRun = c->awoken_ && c->enabled_ && !c->destroyed_ && LiveAndActive(c->owner_);
  if (shouldRun && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_) pendingStart_.emplace_back(c);
  } else if (!shouldRun && c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void Scene::RefreshActivation(GameObject* g) {
  // Descendants that are inactive themselves do not change with g, so they
  // are left out. Hooks may change the hierarchy, hence handles.
  std::vector<Handle<Component>> affected;
  const auto collect = [&affected](const auto& self, const GameObject& at) -> void {
    for (const auto& c : at.components_)
      if (!c->IsTransform()) affected.emplace_back(c.get());
    for (const auto& child : at.children_)
      if (child->activeSelf_) self(self, *child);
  };
  collect(collect, *g);
  for (const Handle<Component>& h : affected)
    if (Component* c = h.Get()) AwakeIfDue(c);
  for (const Handle<Component>& h : affected)
    if (Component* c = h.Get()) SyncEnabled(c);
}

void Scene::DestroyNow(GameObject* g) {
  const Handle<GameObject> target(g);
  g->destroyed_ = true;
  detail::NoteHierarchyChange();
  std::vector<Handle<Component>> affected;
  const auto collect = [&affected](const auto& self, const GameObject& at) -> void {
    for (const auto& c : at.components_)
      if (!c->IsTransform()) affected.emplace_back(c.get());
    for (const auto& child : at.children_) self(self, *child);
  };
  collect(collect, *g);

  // Every OnDisable of the subtree, then every OnDestroy; only components that
  // woke get OnDestroy.
  for (const Handle<Component>& h : affected) {
    Component* c = h.Get();
    if (!c || !c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  for (const Handle<Component>& h : affected) {
    Component* c = h.Get();
    if (!c) continue;
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
  }

  if (!target.Get()) return;
  std::unique_ptr<GameObject> owned = g->DetachFromParent();
  if (!owned) {
    Log::Error("Destroy: " + g->Path() + " is not held by the scene; left as it is");
    return;
  }
  ReleaseTree(*owned);
}

void Scene::DestroyComponentNow(Component* c) {
  const Handle<Component> target(c);
  detail::NoteHierarchyChange();
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (!target.Get()) return;
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  if (!target.Get()) return;

  auto& list = c->owner_->components_;
  const auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  owned->ReleaseHandles();
}

}  // namespace engine
