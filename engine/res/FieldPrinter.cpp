/*
 * Appends visited fields to a caller's string as indented lines and leaves the fields unchanged.
 * Single values are formatted and go through Line; lists and records open further printers, over
 * the same string at a greater depth or over a scratch one.
 */
#include "engine/res/FieldPrinter.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/res/JsonFieldWriter.h"
#include "engine/res/StoredJson.h"

namespace engine {
namespace {

std::string Number(float v) { return FloatToJson(v).dump(); }

// "(x, y)" or "(x, y, z)". Built by appending: GCC 12 at -O3 warns falsely
// about chains of "literal" + std::string.
std::string Tuple(std::initializer_list<float> values) {
  std::string out = "(";
  for (float v : values) {
    if (out.size() > 1) out += ", ";
    out += Number(v);
  }
  out += ")";
  return out;
}

std::string Indexed(size_t i) {
  std::string out = "[";
  out += std::to_string(i);
  out += "]";
  return out;
}

}  // namespace

// out and names are held by reference, so both must outlive the printer.
FieldPrinter::FieldPrinter(std::string& out, int depth, const RefNamer& names)
    : out_(out), depth_(depth), names_(names) {}

void FieldPrinter::Line(const char* name, const std::string& value) {
  out_.append(static_cast<size_t>(depth_) * 2, ' ');
  // A null name prints the value alone; an empty value gives "points:" with no trailing space.
  if (name) out_ += std::string(name) + (value.empty() ? ":" : ": ");
  out_ += value + "\n";
}

void FieldPrinter::Field(const char* name, bool& v) { Line(name, v ? "true" : "false"); }
void FieldPrinter::Field(const char* name, int& v) { Line(name, std::to_string(v)); }
void FieldPrinter::Named(const char* name, int& v, const char* /*type*/, std::span<const EnumName> names) {
  for (const EnumName& entry : names)
    if (entry.value == v) return Line(name, entry.name);
  Line(name, std::to_string(v));
}

void FieldPrinter::Field(const char* name, float& v) { Line(name, Number(v)); }
void FieldPrinter::Field(const char* name, std::string& v) {
  // Invalid UTF-8 is replaced here, where the default handler would throw.
  Line(name, nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FieldPrinter::Field(const char* name, Vector2& v) { Line(name, Tuple({v.x, v.y})); }

void FieldPrinter::Field(const char* name, Vector3& v) { Line(name, Tuple({v.x, v.y, v.z})); }

void FieldPrinter::Field(const char* name, Color& v) { Line(name, JsonFieldWriter::ColorToJson(v).dump()); }

void FieldPrinter::Ref(const char* name, RefSlot& slot) {
  // Tested before Current so that a destroyed target reads differently from an empty field.
  if (slot.IsDangling()) return Line(name, "(destroyed)");
  GameObject* target = slot.Current();
  Line(name, target ? names_(target) : "null");
}

void FieldPrinter::Array(const char* name, ArraySlot& slot) {
  Line(name, Indexed(slot.Size()));
  for (size_t i = 0; i < slot.Size(); ++i) {
    std::string element;
    // A trial print at depth 0 shows whether the element takes one line.
    FieldPrinter printer(element, 0, names_);
    slot.VisitElement(i, printer);
    // A plain element fits after its index; a record goes on the lines below.
    out_.append(static_cast<size_t>(depth_ + 1) * 2, ' ');
    out_ += Indexed(i);
    // True when the first newline is also the last character: in "2.5\n" it sits at 3, and 3 + 1
    // is the size, 4.
    if (element.find('\n') + 1 == element.size()) {
      out_ += " " + element;
    } else {
      out_ += "\n";
      // An element of several lines is visited again at its real depth, as the trial text lacks
      // the base indent.
      FieldPrinter nested(out_, depth_ + 2, names_);
      slot.VisitElement(i, nested);
    }
  }
}

void FieldPrinter::Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  if (name) Line(name, "");
  FieldPrinter nested(out_, name ? depth_ + 1 : depth_, names_);
  fields(nested);
}

}  // namespace engine
