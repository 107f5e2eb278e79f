#pragma once
// ShapeSymbol: a small badge that tells apart things a level matches by
// colour. While the shape-marks switch is on, the object shows `symbol` (a
// sprite: "symbols/star", "emoji:🌙") on a badge in its top-right corner,
// so the red item and the red target share a star and the green ones a
// heart. The badge is a child "Symbol" made at start; it follows the object
// when it is dragged and hides with it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ShapeSymbol : public engine::Component {
 public:
  std::string symbol;

  // The badge's side, canvas units: this part of the object's smaller side,
  // within the bounds below.
  static constexpr float kShare = 0.4f;
  static constexpr float kSmallest = 40.f;
  static constexpr float kLargest = 64.f;

  // The badge object; nullptr before start or without a symbol.
  engine::GameObject* badge() const { return badge_.Get(); }
  // Shows the badge while the shape-marks switch is on.
  void Apply();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Handle<engine::GameObject> badge_;
};
