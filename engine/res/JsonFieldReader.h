#pragma once
// JsonFieldReader: sets a component's fields from its stored JSON, through
// the component's own Fields list. Loading runs it twice: the Values phase
// sets every plain field and checks each "#path" for shape; the Refs phase,
// once the whole tree exists, points every reference field at its target.
// The first fault is kept in a LoadIssue with its JSON path, and the reader
// does nothing more after it.
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/res/FieldVisitor.h"
#include "engine/res/StoredJson.h"

namespace engine {

class JsonFieldReader final : public FieldVisitor {
 public:
  enum class Phase { Values, Refs };
  // Finds the object a "#path" names; nullptr when there is none.
  using RefResolver = std::function<GameObject*(const std::string& ref)>;

  // Reads the keys of an object value (or, through a null field name, the
  // value itself). `owner` names the record in unknown-field messages.
  JsonFieldReader(const nlohmann::json& value, std::string path, Phase phase, LoadIssue& issue,
                  const RefResolver* resolver = nullptr, std::string owner = {});

  // In the Values phase: every key of the object that no field claimed, other
  // than those in `reserved`, is an unknown field.
  void CheckUnclaimed(std::initializer_list<const char*> reserved = {});

  void Field(const char* name, bool& v) override;
  void Field(const char* name, int& v) override;
  void Field(const char* name, float& v) override;
  void Field(const char* name, std::string& v) override;
  void Field(const char* name, Vector2& v) override;
  void Field(const char* name, Vector3& v) override;
  void Field(const char* name, Color& v) override;
  void Ref(const char* name, RefSlot& slot) override;
  void Array(const char* name, ArraySlot& slot) override;
  void Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) override;
  void Named(const char* name, int& v, const char* type, std::span<const EnumName> names) override;
  using FieldVisitor::Field;

 private:
  // The JSON value of a field (nullptr when absent or after a fault) and its path.
  const nlohmann::json* Take(const char* name, std::string& at);
  // Values-phase lookup: absent in the Refs phase, where plain fields are done.
  const nlohmann::json* TakeValue(const char* name, std::string& at);

  const nlohmann::json& value_;
  std::string path_;
  Phase phase_;
  LoadIssue& issue_;
  const RefResolver* resolver_;
  std::string owner_;
  std::set<std::string_view> claimed_;  // keys of value_, which outlives the reader
};

}  // namespace engine
