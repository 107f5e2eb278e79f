#pragma once
// par: the small argument array a touch tool builds for one win check or
// progress report, and the level reads back. Each element is a float, an
// int, a bool, a dragged item, a target marker, or empty. Readers know the
// layout of their level kind; reading an element as the wrong type (or past
// the end) logs an error and yields a neutral value (0, false, nullptr).
//
//   GameplayManager::Ins->CheckWin(par{true, item, false, point});
//   const float length = p.GetFloat(0);
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

class LevelMoveItemController;
class LevelMovePointController;

class ParValue {
 public:
  enum class Kind { Empty, Float, Int, Bool, Item, Point };

  ParValue() = default;
  ParValue(std::nullptr_t) {}
  ParValue(float v) : value_(v) {}
  ParValue(int32_t v) : value_(v) {}
  ParValue(bool v) : value_(v) {}
  // A null item or target is stored as empty.
  ParValue(const LevelMoveItemController* item);
  ParValue(const LevelMovePointController* point);

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return kind() == Kind::Empty; }

 private:
  friend class par;
  std::variant<std::monostate, float, int32_t, bool, engine::Handle<LevelMoveItemController>,
               engine::Handle<LevelMovePointController>>
      value_;
};

class par {
 public:
  par() = default;
  par(std::initializer_list<ParValue> values) : values_(values) {}

  size_t size() const { return values_.size(); }
  void push_back(const ParValue& v) { values_.push_back(v); }
  ParValue::Kind KindAt(size_t index) const;  // Empty past the end, without an error

  // Typed reads. A wrong type or an index past the end logs one error line
  // naming the index and both types, and returns the neutral value.
  float GetFloat(size_t index) const;
  int32_t GetInt(size_t index) const;
  bool GetBool(size_t index) const;
  // A destroyed item or target reads as nullptr without an error.
  LevelMoveItemController* GetItem(size_t index) const;
  LevelMovePointController* GetPoint(size_t index) const;
  // True for an empty element and for an index past the end (no error):
  // a release over no target has no element [3] at all.
  bool IsEmpty(size_t index) const;

  // "[float 1.5, item, empty]" for logs and test messages.
  std::string Describe() const;

 private:
  const ParValue* At(size_t index, ParValue::Kind wanted) const;
  std::vector<ParValue> values_;
};

const char* ParKindName(ParValue::Kind kind);
