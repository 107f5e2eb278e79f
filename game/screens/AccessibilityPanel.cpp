/*
 * Changes the language and four accessibility switches on button presses and repaints the buttons
 * from the stored settings. Start subscribes each button to its handler; a handler plays the
 * click, changes the setting through Strings or AccessibilitySettings, then calls Refresh. The
 * panel holds no copy of a setting, so Refresh, which also runs on enable, picks up whatever
 * changed while the panel was hidden.
 */
#include "game/screens/AccessibilityPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/Strings.h"
#include "game/services/sound/SoundManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<AccessibilityPanel>(
    "AccessibilityPanel", {{"OnLanguageButtonClick", &AccessibilityPanel::OnLanguageButtonClick},
                           {"OnLargeTextButtonClick", &AccessibilityPanel::OnLargeTextButtonClick},
                           {"OnReducedMotionButtonClick", &AccessibilityPanel::OnReducedMotionButtonClick},
                           {"OnLeftHandedButtonClick", &AccessibilityPanel::OnLeftHandedButtonClick},
                           {"OnShapeMarksButtonClick", &AccessibilityPanel::OnShapeMarksButtonClick}});

using Switch = AccessibilitySettings::Switch;

void Click() {
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
}

}  // namespace

void AccessibilityPanel::Fields(engine::FieldVisitor& v) {
  v.Field("LanguageButton", LanguageButton);
  v.Field("LanguageText", LanguageText);
  v.Field("LargeTextButton", LargeTextButton);
  v.Field("ReducedMotionButton", ReducedMotionButton);
  v.Field("LeftHandedButton", LeftHandedButton);
  v.Field("ShapeMarksButton", ShapeMarksButton);
  v.Field("SwitchSprites", SwitchSprites);
}

void AccessibilityPanel::Start() {
  const auto listen = [this](const engine::Handle<engine::Button>& button,
                             void (AccessibilityPanel::*handler)()) {
    // A button left unset is skipped, so a layout without one of them still works.
    if (engine::Button* b = button.Get()) b->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
  };
  listen(LanguageButton, &AccessibilityPanel::OnLanguageButtonClick);
  listen(LargeTextButton, &AccessibilityPanel::OnLargeTextButtonClick);
  listen(ReducedMotionButton, &AccessibilityPanel::OnReducedMotionButtonClick);
  listen(LeftHandedButton, &AccessibilityPanel::OnLeftHandedButtonClick);
  listen(ShapeMarksButton, &AccessibilityPanel::OnShapeMarksButtonClick);
  // This only logs. Refresh tests the size again and leaves the pictures alone, while the buttons
  // go on changing their settings.
  if (SwitchSprites.size() < 2)
    engine::Log::Error("AccessibilityPanel: SwitchSprites needs an off and an on picture");
  Refresh();
}

void AccessibilityPanel::OnEnable() { Refresh(); }

void AccessibilityPanel::Refresh() {
  const auto show = [this](const engine::Handle<engine::Button>& button, Switch s) {
    engine::Button* b = button.Get();
    // The picture swapped is the Image on the button's own object; a button without one keeps its
    // look.
    auto* image = b ? b->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (image && SwitchSprites.size() >= 2)
      image->sprite = SwitchSprites[AccessibilitySettings::IsOn(s) ? 1 : 0];
  };
  show(LargeTextButton, Switch::LargeText);
  show(ReducedMotionButton, Switch::ReducedMotion);
  show(LeftHandedButton, Switch::LeftHanded);
  show(ShapeMarksButton, Switch::ShapeMarks);
  if (engine::Text* t = LanguageText.Get())
    t->text = Strings::Get("settings.language.name", Strings::Language());
}

void AccessibilityPanel::OnLanguageButtonClick() {
  Click();
  const std::vector<std::string> languages = Strings::Languages();
  // With an empty list next would be 0, and languages[0] would read past the end.
  if (languages.empty()) return;
  const auto at = std::find(languages.begin(), languages.end(), Strings::Language());
  // A current language missing from the list leads to the first one. Otherwise the index steps on
  // and wraps: with 3 languages, index 2 gives (2 + 1) % 3 = 0.
  const size_t next =
      at == languages.end() ? 0 : (static_cast<size_t>(at - languages.begin()) + 1) % languages.size();
  Strings::SetLanguage(languages[next]);
  Refresh();
}

void AccessibilityPanel::OnLargeTextButtonClick() {
  Click();
  // The order matters here and in the handlers below: Refresh reads the stored value back, so the
  // toggle must come first.
  AccessibilitySettings::Toggle(Switch::LargeText);
  Refresh();
}

void AccessibilityPanel::OnReducedMotionButtonClick() {
  Click();
  AccessibilitySettings::Toggle(Switch::ReducedMotion);
  Refresh();
}

void AccessibilityPanel::OnLeftHandedButtonClick() {
  Click();
  AccessibilitySettings::Toggle(Switch::LeftHanded);
  Refresh();
}

void AccessibilityPanel::OnShapeMarksButtonClick() {
  Click();
  AccessibilitySettings::Toggle(Switch::ShapeMarks);
  Refresh();
}
