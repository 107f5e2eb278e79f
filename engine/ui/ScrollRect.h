#pragma once
// ScrollRect: a list the player drags up and down. It sits on the viewport
// (the visible window of the list) and moves its `content` rectangle, which
// is anchored to the viewport's top and grows downwards. A finger that lands
// on the list and moves further than a small slop drags it and cancels the
// press of any button under the finger, so a drag never chooses an item. The
// list stops at its ends; children that lie wholly outside the viewport are
// hidden, so they neither draw nor take taps.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  float dragSlop = 14;  // canvas units a finger may move before it drags

  // How far the content is scrolled down, 0 at the top, canvas units.
  float Offset() const;
  float MaxOffset() const;
  void SetOffset(float offset);
  // Scrolls the least amount that brings `child` (a descendant of content)
  // wholly into view.
  void ScrollIntoView(const RectTransform& child);
  bool IsDragging() const { return dragFinger_ >= 0 && dragging_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Canvas units of the viewport per world unit.
  float UnitsPerWorld() const;
  bool ContainsScreenPoint(Vector2 screen) const;
  void CancelButtonPresses();
  void CullChildren();

  int dragFinger_ = -1;
  bool dragging_ = false;
  float startOffset_ = 0;
  float startWorldY_ = 0;
  bool atEnd_ = false;  // the last offset set was the end
};

}  // namespace engine
