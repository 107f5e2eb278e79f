#pragma once
// Canvas: the root of a tree of UI objects. A root canvas lays itself out as
// the whole screen (Screen::CanvasSize: the 720x1280 reference area widened
// or heightened to the window's shape) and follows every resize: its
// RectTransform sits at world (0, 0) with scale 1/128, so canvas units and
// world units meet (128 to one) and a collider on a UI object works in world
// units. Canvases draw in sorting
// order; a nested canvas draws with its parent's order unless it overrides
// it. Children draw in hierarchy order.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  bool overrideSorting = false;  // nested canvases: use sortingOrder instead of the parent's
  int sortingOrder = 0;          // higher draws on top
  // False: nothing under this canvas is hit by pointer tests (level art
  // that must leave the touches to the game's tools).
  bool raycaster = true;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The Canvas above this one, or nullptr for a root.
  Canvas* parentCanvas() const;
  // The order its graphics draw with.
  int EffectiveSortingOrder() const;
  // True when pointer tests reach graphics of this canvas: it and every
  // canvas above it are enabled and take the pointer.
  bool TakesPointer() const;

  // Puts a root canvas's RectTransform where the reference canvas belongs.
  void PlaceAsRoot();

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  // A root canvas takes a new window size before the frame is drawn.
  void AnimationUpdate() override;
  bool WantsAnimationUpdate() const override { return true; }
};

}  // namespace engine
