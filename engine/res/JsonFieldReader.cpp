/*
 * Turns stored JSON into field values, checking each plain value before the field is touched. The
 * typed methods first ask Take or TakeValue for their JSON; null means an absent key, an earlier
 * fault or the wrong phase, and the field then keeps what it had. Lists and records are read by
 * child readers that share the phase, the LoadIssue and the resolver but extend the path, so a
 * fault deep inside stops the parents as well. Found keys are remembered, and CheckUnclaimed
 * compares them with the object's keys once the fields have been visited.
 */
#include "engine/res/JsonFieldReader.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace engine {
namespace {

// A number a float holds: finite and within its range (a double such as
// 1e300 would turn into infinity and poison every sum it meets).
bool IsFloat(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// out needs room for maxCount floats. Entries past the array's length keep the caller's defaults,
// and a failure can leave out half written, so callers pass a local array and not the field.
bool ReadNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float out[]) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!IsFloat(j[i])) return false;
    out[i] = static_cast<float>(j[i].get<double>());
  }
  return true;
}

// Every place and extent in a stored object (positions, sizes, scales, in
// world or canvas units) lies far inside this; beyond it a value is a typo,
// and it would make layout and hit tests meaningless.
constexpr float kFarthest = 1e6f;

// Why the components of a point or extent named name (null for a list
// element) cannot be used, or "".
std::string VectorFault(const char* name, const float c[], size_t count) {
  // The limit itself passes: 1000000 is accepted, 1000001 is not.
  for (size_t i = 0; i < count; ++i)
    if (std::fabs(c[i]) > kFarthest) return "a value beyond +-1000000";
  // A size of 0 asks for the natural size; below it there is nothing to draw.
  if (name && std::string_view(name) == "size")
    for (size_t i = 0; i < count; ++i)
      if (c[i] < 0) return "a negative size";
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ReadHexColor(const std::string& s, Color& out) {
  // Either length leaves whole pairs of digits after the '#', so s[i + 1] below stays inside the
  // string.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. With six digits channels[3] stays
    // 1, fully opaque.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ReadColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) return ReadHexColor(j.get_ref<const std::string&>(), out);
  float c[4] = {1, 1, 1, 1};
  // Three numbers are enough; alpha then stays 1, which also passes the range check below.
  if (!ReadNumbers(j, 3, 4, c)) return false;
  for (float x : c)
    if (x < 0 || x > 1) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The class a reference field points at, for error lines.
std::string RefTypeName(const RefSlot& slot) { return ShortTypeName(slot.TargetTypeName()); }

}  // namespace

// value, issue and the resolver are held by reference or pointer, so they must outlive the reader.
JsonFieldReader::JsonFieldReader(const nlohmann::json& value, std::string path, Phase phase, LoadIssue& issue,
                                 const RefResolver* resolver, std::string owner)
    : value_(value),
      path_(std::move(path)),
      phase_(phase),
      issue_(issue),
      resolver_(resolver),
      owner_(std::move(owner)) {}

const nlohmann::json* JsonFieldReader::Take(const char* name, std::string& at) {
  if (issue_.failed) return nullptr;
  if (!name) {
    at = path_;
    return &value_;
  }
  if (!value_.is_object()) return nullptr;
  const auto it = value_.find(name);
  if (it == value_.end()) return nullptr;
  // claimed_ stores views, so it takes the key held by value_ and not name, whose lifetime is the
  // caller's affair.
  claimed_.insert(it.key());
  at = path_ + "/" + it.key();
  return &*it;
}

const nlohmann::json* JsonFieldReader::TakeValue(const char* name, std::string& at) {
  // Ref, Array and Struct call Take directly instead, since they have work to do in both phases.
  return phase_ == Phase::Values ? Take(name, at) : nullptr;
}

// Call this after the Fields list has run, since a key not yet claimed counts as unknown. Only the
// first such key is reported.
void JsonFieldReader::CheckUnclaimed(std::initializer_list<const char*> reserved) {
  if (issue_.failed || phase_ != Phase::Values || !value_.is_object()) return;
  // claimed_ holds distinct keys found in value_, so equal counts mean that no key is left over.
  if (claimed_.size() == value_.size()) return;
  for (const auto& [key, unused] : value_.items()) {
    if (claimed_.count(key)) continue;
    bool isReserved = false;
    for (const char* r : reserved) isReserved = isReserved || key == r;
    if (isReserved) continue;
    issue_.Fail(path_ + "/" + key,
                "unknown field \"" + key + "\"" + (owner_.empty() ? std::string() : " of " + owner_));
    return;
  }
}

void JsonFieldReader::Field(const char* name, bool& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  if (!j->is_boolean()) return issue_.Fail(at, "expected true or false, got " + DescribeJson(*j));
  v = j->get<bool>();
}

void JsonFieldReader::Field(const char* name, int& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  if (!j->is_number()) return issue_.Fail(at, "expected an integer, got " + DescribeJson(*j));
  // 3 and 3.0 both read as 3; 3.5 or a number beyond int is refused.
  const double d = j->get<double>();
  if (j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    return issue_.Fail(at, "integer out of range: " + j->dump());
  if (std::floor(d) != d) return issue_.Fail(at, "expected an integer, got " + j->dump());
  // Must come before the cast below, since converting a double outside int's range is undefined;
  // -2147483649 is refused here.
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return issue_.Fail(at, "integer out of range: " + j->dump());
  v = j->is_number_integer() ? static_cast<int>(j->get<int64_t>()) : static_cast<int>(d);
}

void JsonFieldReader::Named(const char* name, int& v, const char* type, std::span<const EnumName> names) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  // Field looks the same key up again, which is harmless because claimed_ is a set.
  if (j->is_number()) return Field(name, v);  // files written before names
  if (!j->is_string())
    return issue_.Fail(at, std::string("expected a ") + type + " name, got " + DescribeJson(*j));
  const std::string given = j->get<std::string>();
  std::string known;
  for (const EnumName& entry : names) {
    if (given == entry.name) {
      v = entry.value;
      return;
    }
    known += (known.empty() ? "" : ", ") + std::string(entry.name);
  }
  issue_.Fail(at, std::string("unknown ") + type + " " + DescribeJson(*j) + " (one of " + known + ")");
}

void JsonFieldReader::Field(const char* name, float& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  if (!j->is_number()) return issue_.Fail(at, "expected a number, got " + DescribeJson(*j));
  if (!IsFloat(*j)) return issue_.Fail(at, "number out of range: " + DescribeJson(*j));
  v = static_cast<float>(j->get<double>());
}

void JsonFieldReader::Field(const char* name, std::string& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  if (!j->is_string()) return issue_.Fail(at, "expected a string, got " + DescribeJson(*j));
  v = j->get<std::string>();
}

void JsonFieldReader::Field(const char* name, Vector2& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  float c[2] = {0, 0};
  // c is a local copy, so v keeps its old value when this or the next check fails.
  if (!ReadNumbers(*j, 2, 2, c)) return issue_.Fail(at, "expected [x, y], got " + DescribeJson(*j));
  if (const std::string fault = VectorFault(name, c, 2); !fault.empty())
    return issue_.Fail(at, fault + ": " + DescribeJson(*j));
  v = {c[0], c[1]};
}

void JsonFieldReader::Field(const char* name, Vector3& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  float c[3] = {0, 0, 0};
  if (!ReadNumbers(*j, 2, 3, c))
    return issue_.Fail(at, "expected [x, y] or [x, y, z], got " + DescribeJson(*j));
  if (const std::string fault = VectorFault(name, c, j->size()); !fault.empty())
    return issue_.Fail(at, fault + ": " + DescribeJson(*j));
  // A stored [x, y] sets z to 0; it does not keep the z the field had.
  v = {c[0], c[1], c[2]};
}

void JsonFieldReader::Field(const char* name, Color& v) {
  std::string at;
  const nlohmann::json* j = TakeValue(name, at);
  if (!j) return;
  // ReadColor writes v only when it succeeds, so a bad colour leaves the field as it was.
  if (!ReadColor(*j, v))
    return issue_.Fail(
        at, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1, got " + DescribeJson(*j));
}

void JsonFieldReader::Ref(const char* name, RefSlot& slot) {
  std::string at;
  const nlohmann::json* j = Take(name, at);
  if (!j) return;
  const bool wellFormed =
      j->is_null() || (j->is_string() && j->get_ref<const std::string&>().starts_with("#"));
  if (!wellFormed) return issue_.Fail(at, "expected a \"#path\" reference or null, got " + DescribeJson(*j));
  // By now the key is claimed and its shape checked; the target is looked up in the Refs phase,
  // once it can exist.
  if (phase_ == Phase::Values) return;
  if (j->is_null()) {
    slot.Assign(nullptr);
    return;
  }
  const std::string& ref = j->get_ref<const std::string&>();
  // Without a resolver, a non-null reference ends as "no object at".
  GameObject* target = resolver_ ? (*resolver_)(ref) : nullptr;
  if (!target) return issue_.Fail(at, "no object at \"" + ref + "\"");
  // When the target lacks the component, HandleSlot::Assign has already emptied the handle before
  // it returns false.
  if (!slot.Assign(target)) issue_.Fail(at, "\"" + ref + "\" has no " + RefTypeName(slot));
}

void JsonFieldReader::Array(const char* name, ArraySlot& slot) {
  std::string at;
  const nlohmann::json* j = Take(name, at);
  if (!j) return;
  if (!j->is_array()) return issue_.Fail(at, "expected an array, got " + DescribeJson(*j));
  // The Values phase sized the array; the Refs phase walks the same elements.
  if (phase_ == Phase::Values) slot.Resize(j->size());
  // Keeps the walk inside both the list and the JSON should their sizes differ in the Refs phase.
  const size_t n = std::min(slot.Size(), j->size());
  for (size_t i = 0; i < n && !issue_.failed; ++i) {
    // VisitElement passes a null name, so this reader hands over the element itself. Element 2 of
    // a list at "/points" gets the path "/points/2".
    JsonFieldReader element((*j)[i], at + "/" + std::to_string(i), phase_, issue_, resolver_);
    slot.VisitElement(i, element);
  }
}

void JsonFieldReader::Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  std::string at;
  const nlohmann::json* j = Take(name, at);
  if (!j) return;
  if (!j->is_object()) return issue_.Fail(at, "expected an object, got " + DescribeJson(*j));
  // The record has its own claimed_ set, so its keys are never mixed with the parent's. No owner
  // is passed, so an unknown field is reported without " of ...".
  JsonFieldReader record(*j, at, phase_, issue_, resolver_);
  fields(record);
  record.CheckUnclaimed();
}

}  // namespace engine
