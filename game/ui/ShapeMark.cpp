/*
 * Swaps an Image's sprite between the stored one and shapeSprite. Awake saves the stored sprite
 * and subscribes to the switch; Apply then chooses on each enable and each change of that switch.
 */
#include "game/ui/ShapeMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/core/AccessibilitySettings.h"

namespace {
const bool kRegistered = engine::RegisterComponent<ShapeMark>("ShapeMark");
}

void ShapeMark::Fields(engine::FieldVisitor& v) { v.Field("shapeSprite", shapeSprite); }

void ShapeMark::Awake() {
  // Read before Apply can overwrite it, or the way back would be lost.
  if (auto* image = gameObject()->GetComponent<engine::Image>()) colourSprite = image->sprite;
  AccessibilitySettings::Changed().Subscribe(this, [this](AccessibilitySettings::Switch s) {
    if (s == AccessibilitySettings::Switch::ShapeMarks) Apply();
  });
}

void ShapeMark::OnEnable() { Apply(); }

void ShapeMark::Apply() {
  auto* image = gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  const bool shape = AccessibilitySettings::IsOn(AccessibilitySettings::Switch::ShapeMarks);
  // An empty shapeSprite keeps the stored sprite even with the switch on.
  image->sprite = shape && !shapeSprite.empty() ? shapeSprite : colourSprite;
}
