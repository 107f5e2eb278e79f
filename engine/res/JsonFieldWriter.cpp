/*
 * Builds JSON from a component's fields. Each value is converted and stored through Put, while
 * lists and records are first built in a local value by a nested writer and then moved into place.
 */
#include "engine/res/JsonFieldWriter.h"

#include <cmath>

#include "engine/res/StoredJson.h"

namespace engine {
namespace {

// The 0..255 step of a channel, or -1 when the channel falls between steps.
int ByteStep(float channel) {
  const float scaled = std::round(channel * 255.f);
  if (scaled < 0 || scaled > 255) return -1;
  // Only a step that divides back to the identical float counts: 1.0 gives 255, but 0.5 scales to
  // 127.5 and rounds to 128, and 128/255 is not 0.5, so the result is -1.
  return static_cast<float>(scaled) / 255.f == channel ? static_cast<int>(scaled) : -1;
}

}  // namespace

// out and refs are held by reference, so both must outlive the writer.
JsonFieldWriter::JsonFieldWriter(nlohmann::json& out, const RefWriter& refs) : out_(out), refs_(refs) {}

nlohmann::json JsonFieldWriter::ColorToJson(Color c) {
  const int r = ByteStep(c.r), g = ByteStep(c.g), b = ByteStep(c.b), a = ByteStep(c.a);
  // One channel between steps turns the whole colour into numbers.
  if (r < 0 || g < 0 || b < 0 || a < 0)
    return nlohmann::json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
  static constexpr char kHex[] = "0123456789ABCDEF";
  const int channels[4] = {r, g, b, a};
  std::string text = "#";
  // Opaque colours drop the alpha pair, which the reader presets to 1. A channel of 128 splits
  // into 8 and 0, written "80".
  for (int i = 0; i < (a == 255 ? 3 : 4); ++i) {
    text += kHex[channels[i] / 16];
    text += kHex[channels[i] % 16];
  }
  return text;
}

void JsonFieldWriter::Put(const char* name, nlohmann::json value) {
  // A null name replaces the whole value, which is how array elements are filled.
  if (name)
    out_[name] = std::move(value);
  else
    out_ = std::move(value);
}

void JsonFieldWriter::Field(const char* name, bool& v) { Put(name, v); }
void JsonFieldWriter::Field(const char* name, int& v) { Put(name, v); }
void JsonFieldWriter::Named(const char* name, int& v, const char* /*type*/, std::span<const EnumName> names) {
  for (const EnumName& entry : names)
    if (entry.value == v) return Put(name, entry.name);
  Put(name, v);  // a value without a name stays readable as a number
}

void JsonFieldWriter::Field(const char* name, float& v) { Put(name, FloatToJson(v)); }
void JsonFieldWriter::Field(const char* name, std::string& v) { Put(name, v); }

void JsonFieldWriter::Field(const char* name, Vector2& v) {
  Put(name, nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y)}));
}

void JsonFieldWriter::Field(const char* name, Vector3& v) {
  Put(name, nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}));
}

void JsonFieldWriter::Field(const char* name, Color& v) { Put(name, ColorToJson(v)); }

void JsonFieldWriter::Ref(const char* name, RefSlot& slot) {
  GameObject* target = slot.Current();
  // An empty slot writes null without calling refs_.
  Put(name, target ? refs_(target) : nlohmann::json(nullptr));
}

void JsonFieldWriter::Array(const char* name, ArraySlot& slot) {
  nlohmann::json elements = nlohmann::json::array();
  for (size_t i = 0; i < slot.Size(); ++i) {
    nlohmann::json element;
    JsonFieldWriter writer(element, refs_);
    slot.VisitElement(i, writer);
    elements.push_back(std::move(element));
  }
  Put(name, std::move(elements));
}

void JsonFieldWriter::Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  // Starts as {} and not null, so a record without fields is still the object that the reader
  // demands.
  nlohmann::json record = nlohmann::json::object();
  JsonFieldWriter writer(record, refs_);
  fields(writer);
  Put(name, std::move(record));
}

}  // namespace engine
