/*
 * Reads back the mixed values of a report with a check of type and range. The typed getters go
 * through At, which logs a bad index or kind and returns nullptr, and each getter turns that into
 * its neutral value. An element's kind is the index of its variant alternative, so the Kind
 * enumerators must stay in the same order as the variant's types.
 */
#include "game/kinds/Par.h"

#include <sstream>

#include "engine/core/Log.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"

ParValue::ParValue(const LevelMoveItemController* item) {
  // A null pointer leaves the variant at its first alternative, so the element reports Empty;
  // storing a null handle would make it report Item.
  if (item) value_ = engine::Handle<LevelMoveItemController>(item);
}

ParValue::ParValue(const LevelMovePointController* point) {
  if (point) value_ = engine::Handle<LevelMovePointController>(point);
}

const char* ParKindName(ParValue::Kind kind) {
  switch (kind) {
    case ParValue::Kind::Empty:
      return "empty";
    case ParValue::Kind::Float:
      return "float";
    case ParValue::Kind::Int:
      return "int";
    case ParValue::Kind::Bool:
      return "bool";
    case ParValue::Kind::Item:
      return "item";
    case ParValue::Kind::Point:
      return "point";
  }
  return "unknown";
}

ParValue::Kind par::KindAt(size_t index) const {
  return index < values_.size() ? values_[index].kind() : ParValue::Kind::Empty;
}

const ParValue* par::At(size_t index, ParValue::Kind wanted) const {
  if (index >= values_.size()) {
    engine::Log::Error("par: element " + std::to_string(index) + " read as " + ParKindName(wanted) +
                       " but the report has only " + std::to_string(values_.size()) + " " + Describe());
    return nullptr;
  }
  const ParValue& v = values_[index];
  // Nothing is converted: an element built from the int 1 and read with GetFloat logs an error and
  // gives 0, not 1.
  if (v.kind() != wanted) {
    engine::Log::Error("par: element " + std::to_string(index) + " read as " + ParKindName(wanted) +
                       " but holds " + ParKindName(v.kind()) + " " + Describe());
    return nullptr;
  }
  return &v;
}

float par::GetFloat(size_t index) const {
  const ParValue* v = At(index, ParValue::Kind::Float);
  return v ? std::get<float>(v->value_) : 0.f;
}

int32_t par::GetInt(size_t index) const {
  const ParValue* v = At(index, ParValue::Kind::Int);
  return v ? std::get<int32_t>(v->value_) : 0;
}

bool par::GetBool(size_t index) const {
  const ParValue* v = At(index, ParValue::Kind::Bool);
  return v ? std::get<bool>(v->value_) : false;
}

LevelMoveItemController* par::GetItem(size_t index) const {
  const ParValue* v = At(index, ParValue::Kind::Item);
  // The kind stays Item after the object is destroyed, so IsEmpty can be false while this returns
  // nullptr; callers must test the pointer itself.
  return v ? std::get<engine::Handle<LevelMoveItemController>>(v->value_).Get() : nullptr;
}

LevelMovePointController* par::GetPoint(size_t index) const {
  const ParValue* v = At(index, ParValue::Kind::Point);
  return v ? std::get<engine::Handle<LevelMovePointController>>(v->value_).Get() : nullptr;
}

bool par::IsEmpty(size_t index) const { return KindAt(index) == ParValue::Kind::Empty; }

std::string par::Describe() const {
  std::ostringstream out;
  out << '[';
  for (size_t i = 0; i < values_.size(); ++i) {
    if (i) out << ", ";
    const ParValue& v = values_[i];
    out << ParKindName(v.kind());
    switch (v.kind()) {
      case ParValue::Kind::Float:
        out << ' ' << std::get<float>(v.value_);
        break;
      case ParValue::Kind::Int:
        out << ' ' << std::get<int32_t>(v.value_);
        break;
      case ParValue::Kind::Bool:
        out << (std::get<bool>(v.value_) ? " true" : " false");
        break;
      // Items and points print their kind alone, so describing a report never follows a handle to
      // an object that may be gone.
      default:
        break;
    }
  }
  out << ']';
  return out.str();
}
