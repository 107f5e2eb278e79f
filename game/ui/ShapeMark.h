#pragma once
// A mark that can also speak through its shape: while the shape-marks
// switch is on, the Image on this object shows `shapeSprite` (the lose mark
// as a diamond, unlike the round win mark) instead of its stored sprite.
// Checked each time the mark is shown and when the switch changes.
#include <string>

#include "engine/core/Component.h"

class ShapeMark : public engine::Component {
 public:
  std::string shapeSprite;

  void Apply();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::string colourSprite;  // the stored sprite
};
