#pragma once
// Mirrors a screen's thumb buttons for a left-handed player: each rectangle
// listed in `mirrored` swaps sides across the screen's centre (position,
// anchors and pivot) while the left-handed switch is on, and goes back when
// it is off. Sits on a screen's root; follows the switch as it changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class HandednessLayout : public engine::Component {
 public:
  std::vector<engine::Handle<engine::RectTransform>> mirrored;

  // Puts every listed rectangle on the side the switch asks for.
  void Apply();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Home {
    engine::Handle<engine::RectTransform> rect;
    engine::Vector2 anchorMin, anchorMax, pivot, position;
  };
  std::vector<Home> homes;  // the right-handed layout, as stored
};
