/*
 * Writes the error line behind a failed Verdict::As, outside the header's template.
 */
#include "game/core/Verdict.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Verdict::ReportWrongKind(const engine::Component& reader, const char* wanted) const {
  const engine::GameObject* go = reader.gameObject();
  // A reader without a game object is logged as on "nothing".
  engine::Log::Error(std::string(reader.TypeName()) + " on " + (go ? go->Path() : std::string("nothing")) +
                     ": got a " + name_ + " verdict where it reads a " + wanted + " verdict; not won");
}
