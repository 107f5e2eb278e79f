#pragma once
// FieldVisitor: one list of a component's fields serves loading, saving,
// validating and printing. A component writes
//
//   void Fields(FieldVisitor& v) override {
//     v.Field("minLength", minLength);   // world units
//     v.Field("Hint", Hint);             // Handle<GameObject>, "#path" in JSON
//     v.Field("points", points);         // std::vector<Handle<Collider2D>>
//   }
//
// A name of nullptr means "the value itself" (array elements).
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/res/EnumNames.h"

namespace engine {

// A reference field of some Handle<T>. Assign resolves a stored "#path"
// target to the field's type: the object itself for GameObject, its Transform
// for Transform, else its first component of type T.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual bool Assign(GameObject* target) = 0;  // false when target lacks the type
  virtual GameObject* Current() const = 0;      // the referenced object, or nullptr
  virtual const char* TargetTypeName() const = 0;
  // True when the field was set but its target has been destroyed since.
  virtual bool IsDangling() const { return false; }
};

class ArraySlot {
 public:
  virtual ~ArraySlot() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vector2& v) = 0;  // [x, y]
  virtual void Field(const char* name, Vector3& v) = 0;  // [x, y, z] or [x, y]
  virtual void Field(const char* name, Color& v) = 0;    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]
  virtual void Ref(const char* name, RefSlot& slot) = 0;
  // A reference the component cannot work without (the level checker and
  // the level schema name it); read and written as any other reference.
  virtual void RequiredRef(const char* name, RefSlot& slot) { Ref(name, slot); }
  virtual void Array(const char* name, ArraySlot& slot) = 0;
  // A nested record: {"field": ...}.
  virtual void Struct(const char* name, const std::function<void(FieldVisitor&)>& fields) = 0;
  // An enum value with stored names (see EnumNames); by default an integer.
  virtual void Named(const char* name, int& v, const char* /*type*/, std::span<const EnumName> /*names*/) {
    Field(name, v);
  }

  // Enums with names are stored by name, others as their integer value.
  template <class E>
  requires std::is_enum_v<E>
  void Field(const char* name, E& v) {
    int i = static_cast<int>(v);
    if constexpr (NamedEnum<E>)
      Named(name, i, EnumNames<E>::kType, EnumNames<E>::kNames);
    else
      Field(name, i);
    v = static_cast<E>(i);
  }
  template <class T>
  void Field(const char* name, Handle<T>& h);
  // A reference that must be set: v.Required("Hint", Hint).
  template <class T>
  void Required(const char* name, Handle<T>& h);
  template <class T>
  void Field(const char* name, std::vector<T>& values);
  // A plain record with its own `void Fields(FieldVisitor&)`.
  template <class S>
  requires requires(S s, FieldVisitor& fv) { s.Fields(fv); }
  void Field(const char* name, S& record) {
    Struct(name, [&record](FieldVisitor& fv) { record.Fields(fv); });
  }
};

namespace detail {

template <class T>
class HandleSlot final : public RefSlot {
 public:
  explicit HandleSlot(Handle<T>& h) : h_(h) {}
  bool Assign(GameObject* target) override {
    if (!target) {
      h_.Reset();
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      h_.Reset(target);
      return true;
    } else {
      T* c = target->GetComponent<T>();
      h_.Reset(c);
      return c != nullptr;
    }
  }
  GameObject* Current() const override {
    T* p = h_.Get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return p;
    else
      return p->gameObject();
  }
  const char* TargetTypeName() const override { return typeid(T).name(); }
  bool IsDangling() const override { return h_.IsDangling(); }

 private:
  Handle<T>& h_;
};

template <class T>
class VectorSlot final : public ArraySlot {
 public:
  explicit VectorSlot(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Resize(size_t n) override { v_.resize(n); }
  void VisitElement(size_t i, FieldVisitor& fv) override {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = v_[i];
      fv.Field(nullptr, b);
      v_[i] = b;
    } else {
      fv.Field(nullptr, v_[i]);
    }
  }

 private:
  std::vector<T>& v_;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(const char* name, Handle<T>& h) {
  detail::HandleSlot<T> slot(h);
  Ref(name, slot);
}

template <class T>
void FieldVisitor::Required(const char* name, Handle<T>& h) {
  detail::HandleSlot<T> slot(h);
  RequiredRef(name, slot);
}

template <class T>
void FieldVisitor::Field(const char* name, std::vector<T>& values) {
  detail::VectorSlot<T> slot(values);
  Array(name, slot);
}

}  // namespace engine
