#pragma once
// The banner that greets a player who has solved every riddle: when the next
// press after the last level goes back to level 1, its box pops in over the
// top of the gameplay screen for a few seconds ("All riddles solved! From
// the top"). Lives on the gameplay screen; any other level change hides it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class AllSolvedBanner : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> Box;  // shown and popped in; hidden at rest
  float showSeconds = 2.8f;

  void Show();
  void Hide();
  bool IsShown() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
