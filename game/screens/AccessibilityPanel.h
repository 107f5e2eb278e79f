#pragma once
// The settings popup's section for language and accessibility: a language
// button that steps through the languages of the strings table, and one
// switch button per accessibility switch whose picture shows its state
// (index 0 off, 1 on, as the popup's other switches). Lives on a child of the
// settings popup's box; keeps its pictures in step with the stored values.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class AccessibilityPanel : public engine::Component {
 public:
  engine::Handle<engine::Button> LanguageButton;
  engine::Handle<engine::Text> LanguageText;  // the language in use, in its own words
  engine::Handle<engine::Button> LargeTextButton;
  engine::Handle<engine::Button> ReducedMotionButton;
  engine::Handle<engine::Button> LeftHandedButton;
  engine::Handle<engine::Button> ShapeMarksButton;
  std::vector<std::string> SwitchSprites;  // [0] off, [1] on

  void OnLanguageButtonClick();
  void OnLargeTextButtonClick();
  void OnReducedMotionButtonClick();
  void OnLeftHandedButtonClick();
  void OnShapeMarksButtonClick();
  // Sets every picture and label from the stored values.
  void Refresh();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnEnable() override;
};
