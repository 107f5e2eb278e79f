/*
 * Turns a component's Fields walk into a list of reference problems: Ref judges one reference at a
 * time, while Array and Struct go deeper through a child checker that has a longer path and
 * appends to the same problem list.
 */
#include "engine/res/ReferenceChecker.h"

#include "engine/res/StoredJson.h"

namespace engine {

ReferenceChecker::ReferenceChecker(std::string where, const InTree& inTree, bool emptyIsProblem,
                                   std::vector<std::string>& problems)
    : where_(std::move(where)), inTree_(inTree), emptyIsProblem_(emptyIsProblem), problems_(problems) {}

std::string ReferenceChecker::PathOf(const char* name) const { return name ? where_ + "." + name : where_; }

void ReferenceChecker::Ref(const char* name, RefSlot& slot) {
  const std::string field = PathOf(name);
  // Asked first, so a destroyed target is reported even when empty references are allowed, and is
  // not reported a second time as empty.
  if (slot.IsDangling()) {
    problems_.push_back(field + ": refers to a destroyed object");
    return;
  }
  GameObject* target = slot.Current();
  if (!target) {
    if (emptyIsProblem_) problems_.push_back(field + ": no " + ShortTypeName(slot.TargetTypeName()) + " set");
    return;
  }
  if (!inTree_(target))
    problems_.push_back(field + ": refers to \"" + target->Path() + "\" outside the object");
}

void ReferenceChecker::Array(const char* name, ArraySlot& slot) {
  const std::string field = PathOf(name);
  for (size_t i = 0; i < slot.Size(); ++i) {
    // Element paths carry the index: field "points" under "A: B" gives "A: B.points[0]" for the
    // first element.
    ReferenceChecker element(field + "[" + std::to_string(i) + "]", inTree_, emptyIsProblem_, problems_);
    slot.VisitElement(i, element);
  }
}

void ReferenceChecker::Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) {
  ReferenceChecker record(PathOf(name), inTree_, emptyIsProblem_, problems_);
  fields(record);
}

}  // namespace engine
