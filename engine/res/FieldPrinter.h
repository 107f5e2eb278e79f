#pragma once
// FieldPrinter: a readable dump of a component's fields for debugging
// ("minLength: 2.5", "Hint: #Items/Apple"), one line each, indented by depth.
#include <functional>
#include <string>

#include "engine/res/FieldVisitor.h"

namespace engine {

class FieldPrinter final : public FieldVisitor {
 public:
  // How a reference target is shown ("#Items/Apple", or a full object path).
  using RefNamer = std::function<std::string(GameObject* target)>;

  FieldPrinter(std::string& out, int depth, const RefNamer& names);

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
  void Line(const char* name, const std::string& value);

  std::string& out_;
  int depth_;
  const RefNamer& names_;
};

}  // namespace engine
