/*
 * Runs a Fields list through visitors that inspect the fields rather than load or save them. One
 * visitor turns each call into a JSON Schema fragment, with a fresh visitor of the same kind for a
 * list's element or a nested record. The other collects the names of required references that are
 * empty. No stored JSON is needed, but the fields must be live, because lists are briefly resized
 * while the schema is built.
 */
#include "engine/res/FieldSchema.h"

#include "engine/core/Component.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

// Both bounds are inclusive, so Numbers(2, 3) admits [1, 2] and [1, 2, 3] but not [1].
ojson Numbers(int least, int most) {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
}

class SchemaVisitor final : public FieldVisitor {
 public:
  explicit SchemaVisitor(std::vector<std::string>* required) : required_(required) {}
  ojson properties = ojson::object();
  ojson element;  // what a nameless field (a list's element) is

  void Field(const char* n, bool&) override { Put(n, {{"type", "boolean"}}); }
  void Field(const char* n, int&) override { Put(n, {{"type", "integer"}}); }
  void Field(const char* n, float&) override { Put(n, {{"type", "number"}}); }
  void Field(const char* n, std::string&) override { Put(n, {{"type", "string"}}); }
  void Field(const char* n, Vector2&) override { Put(n, Numbers(2, 2)); }
  void Field(const char* n, Vector3&) override { Put(n, Numbers(2, 3)); }
  void Field(const char* n, Color&) override {
    Put(n, {{"anyOf",
             {{{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}, Numbers(4, 4)}}});
  }
  void Ref(const char* n, RefSlot&) override { Put(n, RefSchema(false)); }
  void RequiredRef(const char* n, RefSlot&) override {
    Put(n, RefSchema(true));
    // Inner visitors have a null required_, so a required reference inside a record or list gets
    // its schema but its name is not collected.
    if (n && required_) required_->push_back(n);
  }
  void Array(const char* n, ArraySlot& slot) override {
    // The element's schema comes from visiting one made for the purpose.
    const size_t size = slot.Size();
    // A list of 3 grows to 4, index 3 is visited, and the list shrinks back to 3, so the values
    // already there are kept and an empty list still yields a schema.
    slot.Resize(size + 1);
    SchemaVisitor inner(nullptr);
    slot.VisitElement(size, inner);
    slot.Resize(size);
    // An element that reported nothing gets {}, which in JSON Schema accepts any value.
    Put(n, {{"type", "array"}, {"items", inner.element.is_null() ? ojson::object() : inner.element}});
  }
  void Struct(const char* n, const std::function<void(FieldVisitor&)>& fields) override {
    SchemaVisitor inner(nullptr);
    fields(inner);
    Put(n, {{"type", "object"}, {"properties", inner.properties}, {"additionalProperties", false}});
  }
  void Named(const char* n, int&, const char* type, std::span<const EnumName> names) override {
    ojson stored = ojson::array();
    for (const EnumName& e : names) stored.push_back(e.name);
    // The integer alternative matches the reader, which also takes an enum's number.
    Put(n, {{"description", std::string("a ") + type + ", by name"},
            {"anyOf", {{{"enum", stored}}, {{"type", "integer"}}}}});
  }
  using FieldVisitor::Field;

 private:
  static ojson RefSchema(bool required) {
    ojson s = {{"anyOf", {{{"type", "string"}, {"pattern", "^#"}}, {{"type", "null"}}}}};
    s["description"] = required
                           ? "\"#Path/From/Root\" of an object; required (the level checker reports it unset)"
                           : "\"#Path/From/Root\" of an object, or null";
    return s;
  }
  void Put(const char* n, ojson s) {
    if (n)
      properties[n] = std::move(s);
    else
      element = std::move(s);
  }
  std::vector<std::string>* required_;
};

class MissingVisitor final : public FieldVisitor {
 public:
  std::vector<std::string> missing;
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vector2&) override {}
  void Field(const char*, Vector3&) override {}
  void Field(const char*, Color&) override {}
  void Ref(const char*, RefSlot&) override {}
  void RequiredRef(const char* n, RefSlot& slot) override {
    if (n && !slot.Current()) missing.push_back(n);
  }
  void Array(const char*, ArraySlot&) override {}
  // Not descending into records or lists keeps the result to top-level names, as in SchemaVisitor.
  void Struct(const char*, const std::function<void(FieldVisitor&)>&) override {}
  using FieldVisitor::Field;
};

}  // namespace

nlohmann::ordered_json FieldsSchema(const std::function<void(FieldVisitor&)>& fields,
                                    std::vector<std::string>& required) {
  // Names are appended to required, which is not cleared first.
  SchemaVisitor v(&required);
  fields(v);
  // additionalProperties is left unset here, unlike in Struct, so this schema by itself admits
  // keys that no field names.
  return {{"type", "object"}, {"properties", v.properties}};
}

nlohmann::ordered_json FieldsSchema(Component& c, std::vector<std::string>& required) {
  return FieldsSchema([&c](FieldVisitor& v) { c.Fields(v); }, required);
}

std::vector<std::string> MissingRequiredRefs(Component& c) {
  MissingVisitor v;
  c.Fields(v);
  return v.missing;
}

}  // namespace engine
