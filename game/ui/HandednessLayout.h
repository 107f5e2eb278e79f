#pragma once
// Moves a screen's thumb controls for a left-handed player: each rectangle
// listed in `mirrored` swaps sides across its parent's centre (position,
// anchors and pivot), and each one in `leftEdge` is anchored to the left edge
// at its own distance, while the left-handed switch is on; all go back when
// it is off. Sits on a screen's root; follows the switch as it changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class HandednessLayout : public engine::Component {
 public:
  std::vector<engine::Handle<engine::RectTransform>> mirrored;
  // A rectangle and the anchored x of its pivot from the left edge.
  struct LeftEdgePlace {
    engine::Handle<engine::RectTransform> rect;
    float x = 0;
    void Fields(engine::FieldVisitor& v);
  };
  std::vector<LeftEdgePlace> leftEdge;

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
    float edgeX = 0;  // leftEdge only
  };
  std::vector<Home> homes;  // the right-handed layout, as stored
  std::vector<Home> edgeHomes;

  static engine::RectTransform* PutHome(const Home& home);
};
