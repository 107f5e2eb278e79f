#pragma once
// Key names as the keyboard reports them ("Escape", "F1", "Return", "A",
// "Left Shift"): what Input::GetKeyDown takes and what a recording writes.
#include <string>

namespace engine {

// True when name is a key the platform's keyboard can report.
bool IsKeyName(const std::string& name);

}  // namespace engine
