#pragma once
// The player's accessibility switches, kept in the preferences as 1 or 0:
// larger text ("LargeText": all UI text at 125 %), reduced motion
// ("ReducedMotion": no screen shake, wiggles or bursts, panels move in at
// most 0.15 s, the tutorial hand holds still), left-handed layout
// ("LeftHanded": the hint and next buttons swap sides) and marks that do not
// rely on colour ("ShapeMarks": the lose mark is a diamond, the win mark a
// circle). Load applies the stored values at start; each setter stores,
// applies and raises Changed.
#include <string>

#include "engine/core/Event.h"

class AccessibilitySettings {
 public:
  enum class Switch { LargeText, ReducedMotion, LeftHanded, ShapeMarks };

  static constexpr float kLargeTextScale = 1.25f;

  // The preference key of a switch ("LargeText", ...).
  static const char* Key(Switch s);
  static bool IsOn(Switch s);
  static void Set(Switch s, bool on);
  // Flips a switch and returns its new state (the settings popup's buttons).
  static bool Toggle(Switch s);

  // Reads every switch from the preferences and applies it.
  static void Load();
  // Raised after a switch changed.
  static engine::Event<Switch>& Changed();
};
