#pragma once
// Scene: owns the root objects that are alive, runs their lifecycle and the
// deferred destroys. There is one active scene; Load replaces its objects
// (except DontDestroyOnLoad ones) with those of a stored scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  static Scene& Active();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(const std::string& path) const;  // "Root/Child"

  // Destroys every object except those kept by DontDestroyOnLoad, then builds
  // the stored scene "Assets/Scenes/<name>.json". False (with an error line)
  // when it cannot be loaded; the old objects are gone either way.
  bool Load(const std::string& name);
  // Destroys every object now (including kept ones): used between tests.
  void Clear();

  // While a build is open, new components do not Awake; at the end of the
  // outermost build every component built during it Awakes (all of them), then
  // gets OnEnable. Resource loads and Instantiate use this.
  void BeginBuild();
  void EndBuild();

  // Frame phases, run by Engine::Step in this order.
  void RunStarts();
  void RunUpdates();
  void RunAnimationUpdates();
  void RunDestroys();

  // Internal: called by GameObject/Component.
  void OnComponentAdded(Component* c);
  void OnActivationChanged(GameObject* g);
  void OnEnabledChanged(Component* c);
  void RequestDestroy(GameObject* g);
  void RequestDestroy(Component* c);
  void AdoptRoot(std::unique_ptr<GameObject> g, int index = -1);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* g);

 private:
  // Awake (when due) and then the OnEnable/OnDisable that the component's
  // current state calls for.
  void Activate(Component* c);
  void AwakeIfDue(Component* c);
  void SyncEnabled(Component* c);
  // Brings every component under g in line with g's new activation.
  void RefreshActivation(GameObject* g);
  // OnDisable, then OnDestroy, for the whole subtree; then frees it.
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  // A component seen by a frame phase, with what tells whether it is still
  // alive when its turn comes.
  struct PhaseEntry {
    Component* ptr;
    uint32_t index;
    uint32_t generation;
  };
  // The components a phase runs, in hierarchy order, as of a count of
  // hierarchy changes (see SceneChanges.h): kept while nothing changes.
  struct PhaseList {
    uint64_t changes = ~uint64_t{0};
    std::vector<PhaseEntry> entries;
    // The copy a running phase walks, kept so that a frame does not allocate
    // one; a phase stepped into from inside it makes its own.
    std::vector<PhaseEntry> walked;
    bool walking = false;
  };
  // One frame phase: calls `run` on each component `wanted` picks, in
  // hierarchy order, from the list as it stood when the phase began.
  template <class Wanted, class Run>
  void RunPhase(PhaseList& list, Wanted wanted, Run run);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Component>> building_;
  int buildDepth_ = 0;
  std::vector<Handle<GameObject>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  PhaseList updaters_;
  PhaseList animators_;
};

}  // namespace engine
