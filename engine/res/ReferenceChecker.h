#pragma once
// ReferenceChecker: the validate pass over live components. Walks a
// component's Fields list and reports every reference that points at a
// destroyed object or outside the tree being checked, and, when asked, every
// empty one. Plain values need no check here: the reader refused bad ones.
#include <functional>
#include <string>
#include <vector>

#include "engine/res/FieldVisitor.h"

namespace engine {

class ReferenceChecker final : public FieldVisitor {
 public:
  // True when target lies inside the checked tree.
  using InTree = std::function<bool(const GameObject* target)>;

  // `where` prefixes each problem ("Level3/Items: DrawLevelController").
  ReferenceChecker(std::string where, const InTree& inTree, bool emptyIsProblem,
                   std::vector<std::string>& problems);

  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vector2&) override {}
  void Field(const char*, Vector3&) override {}
  void Field(const char*, Color&) override {}
  void Ref(const char* name, RefSlot& slot) override;
  void Array(const char* name, ArraySlot& slot) override;
  void Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) override;
  using FieldVisitor::Field;

 private:
  std::string PathOf(const char* name) const;

  std::string where_;
  const InTree& inTree_;
  bool emptyIsProblem_;
  std::vector<std::string>& problems_;
};

}  // namespace engine
