#pragma once
// Pops a popup's box in from nothing and shrinks it away again by scale;
// the settings and rate popups open and close with it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class PopupAnimController : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> Box;  // the part that is scaled

  // Box to scale 0 at once, then grows to 1 in 0.5 s (out-back) after delay.
  void Open(std::function<void()> OnComplete, float delay);
  // Shrinks Box from its scale to 0 in 0.5 s (in-back) after delay.
  void Close(std::function<void()> OnComplete, float delay);

  void Fields(engine::FieldVisitor& v) override;
};
