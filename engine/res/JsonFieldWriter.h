#pragma once
// JsonFieldWriter: writes a component's fields as stored JSON, through the
// same Fields list the reader uses, so a saved object loads back as it was.
// References are written as "#path" from the saved tree's root (null when
// empty or when the target lies outside the tree).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/res/FieldVisitor.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
 public:
  // The stored form of a reference to target: "#path" or null.
  using RefWriter = std::function<nlohmann::json(GameObject* target)>;

  // Fills out: the keys of an object, or (through a null field name) the value itself.
  JsonFieldWriter(nlohmann::json& out, const RefWriter& refs);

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

  // A colour as "#RRGGBB"/"#RRGGBBAA" when every channel is a whole step of
  // 1/255 (what designers type), else as [r, g, b, a] so nothing is lost.
  static nlohmann::json ColorToJson(Color c);

 private:
  void Put(const char* name, nlohmann::json value);

  nlohmann::json& out_;
  const RefWriter& refs_;
};

}  // namespace engine
