#pragma once
// FieldSchema: what a component's Fields list says about its stored form,
// as JSON Schema (for editors that check and complete stored files), and
// which of its required references are empty (for the level checker).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Component;
class FieldVisitor;

// {"type": "object", "properties": {...}} of c's stored fields: types,
// enums by their stored names, lists and records. `required` receives the
// names of the references c cannot work without.
nlohmann::ordered_json FieldsSchema(Component& c, std::vector<std::string>& required);
// The same for any Fields list (a stored pose).
nlohmann::ordered_json FieldsSchema(const std::function<void(FieldVisitor&)>& fields,
                                    std::vector<std::string>& required);

// The required references of c that point at nothing.
std::vector<std::string> MissingRequiredRefs(Component& c);

}  // namespace engine
