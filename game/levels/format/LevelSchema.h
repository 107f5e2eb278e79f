#pragma once
// The JSON Schema of level files (both versions), made from the registered
// components' Fields lists and the level kinds' own keys, so an editor can
// check and complete a level as it is typed. `touchriddles --print-schema`
// writes it; docs/level.schema.json is its committed copy.
#include <string>

// The schema as laid-out JSON text, ending in a newline.
std::string LevelSchemaText();
