#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle, the one place it is written down:
//  - Awake runs once, when the component first finds its object active in the
//    hierarchy. For objects built by a scene or resource load, Awake runs for
//    every component of the whole load before any OnEnable/Start of it.
//  - OnEnable runs after Awake, and whenever the component or its object (or an
//    ancestor) becomes active and enabled again; OnDisable on the way back.
//  - Start runs once, in the frame's start phase, before the first Update.
//  - Update runs once a frame, in hierarchy order, for active and enabled
//    components only.
//  - OnDestroy runs when a Destroy takes effect at the end of the frame (or when
//    the scene is unloaded), after OnDisable.
// Nothing in the game uses threads, sleeps or system timers: time passes only
// through Engine::Step, and delayed work goes through Time, tweens or routines.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class FieldVisitor;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  RectTransform* rectTransform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // True once Destroy was called on this component or its object (it is freed
  // at the end of the frame; callbacks aimed at it no longer run).
  bool IsDestroyed() const;

  // The type name this component is registered under ("Image", "GameplayManager").
  const char* TypeName() const;

  // Lists the fields that stored objects set on this component, once, for
  // loading, saving, validating and printing.
  virtual void Fields(FieldVisitor&) {}

  // Runs after every component of a load has had its fields and references set
  // but before Awake; a component may check its data here.
  virtual void OnValidateLoaded() {}

 protected:
  friend class GameObject;
  friend class Scene;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that does not override Update is dropped from the frame's
  // update list the first time this runs, so an override never calls it.
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Frame phase after tweens: animation and particle components advance here.
  virtual void AnimationUpdate() {}
  // Components that override AnimationUpdate return true here.
  virtual bool WantsAnimationUpdate() const { return false; }
  // The Transform itself is a component; it has no hooks and cannot be removed.
  virtual bool IsTransform() const { return false; }

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool noUpdate_ = false;  // Update is the empty default
};

}  // namespace engine
