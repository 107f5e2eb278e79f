/*
 * Keeps on/off switches in Prefs and pushes two of them into the engine's global accessibility
 * values. Prefs holds the state that IsOn reads back, and Toggle goes through Set. Reading a
 * switch applies nothing, so Load has to run before saved choices reach the engine.
 */
#include "game/core/AccessibilitySettings.h"

#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

void Apply(AccessibilitySettings::Switch s, bool on) {
  switch (s) {
    case AccessibilitySettings::Switch::LargeText:
      engine::Accessibility::textScale = on ? AccessibilitySettings::kLargeTextScale : 1.f;
      break;
    case AccessibilitySettings::Switch::ReducedMotion:
      engine::Accessibility::reducedMotion = on;
      break;
    case AccessibilitySettings::Switch::LeftHanded:
    case AccessibilitySettings::Switch::ShapeMarks:
      break;  // the screens read these themselves
  }
}

// Load walks this list; a switch missing from it would not be applied from its saved value.
constexpr AccessibilitySettings::Switch kAll[] = {
    AccessibilitySettings::Switch::LargeText, AccessibilitySettings::Switch::ReducedMotion,
    AccessibilitySettings::Switch::LeftHanded, AccessibilitySettings::Switch::ShapeMarks};

}  // namespace

const char* AccessibilitySettings::Key(Switch s) {
  switch (s) {
    case Switch::LargeText:
      return "LargeText";
    case Switch::ReducedMotion:
      return "ReducedMotion";
    case Switch::LeftHanded:
      return "LeftHanded";
    case Switch::ShapeMarks:
      return "ShapeMarks";
  }
  return "";
}

// A switch that was never saved reads as off, and so does any stored number other than 1.
bool AccessibilitySettings::IsOn(Switch s) { return engine::Prefs::GetInt(Key(s), 0) == 1; }

void AccessibilitySettings::Set(Switch s, bool on) {
  engine::Prefs::SetInt(Key(s), on ? 1 : 0);
  Apply(s, on);
  engine::Log::Info(std::string(Key(s)) + (on ? " on" : " off"));
  // Raised last, so subscribers already see the new value in both Prefs and the engine.
  if (Changed().HasSubscribers()) Changed().Raise(s);
}

bool AccessibilitySettings::Toggle(Switch s) {
  const bool on = !IsOn(s);
  Set(s, on);
  return on;
}

void AccessibilitySettings::Load() {
  for (Switch s : kAll) Apply(s, IsOn(s));
}

engine::Event<AccessibilitySettings::Switch>& AccessibilitySettings::Changed() {
  static engine::Event<Switch> changed;
  return changed;
}
