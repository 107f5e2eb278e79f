#pragma once
// Weak handles. Every GameObject and Component takes a slot in one table
// when it is made; destroying it bumps the slot's generation, so a handle
// kept by a tween, an invocation, a routine or a listener simply reads as
// empty afterwards instead of pointing at freed memory.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the run, never reused; what the game calls the instance id.
  int GetInstanceID() const { return instanceId_; }
  uint32_t SlotIndex() const { return slot_; }
  // 0 once the handles were released: a handle made now reads as empty.
  uint32_t SlotGeneration() const;

  // Makes every handle to this object read as empty from now on, before the
  // object is actually freed. The scene does this for a whole subtree before
  // deleting it, so destructors never reach a half-destroyed neighbour
  // through a handle. The destructor does it otherwise.
  void ReleaseHandles();

 private:
  uint32_t slot_;
  int instanceId_;
  bool released_ = false;
};

namespace detail {
Object* LookupSlot(uint32_t index, uint32_t generation);
// Goes up whenever an object's handles are released. While it stays the
// same, an object once found through a handle is still there, so per-frame
// loops may keep the pointer instead of looking it up again.
inline uint64_t gHandleReleases = 0;
}  // namespace detail

// A weak reference to an Object (or one of its subclasses).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* obj) { Reset(obj); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) {
    Reset(other.Get());
  }

  void Reset(const T* obj = nullptr) {
    if (obj) {
      index_ = obj->SlotIndex();
      gen_ = obj->SlotGeneration();
    } else {
      index_ = 0;
      gen_ = 0;
    }
  }
  // The live object, or nullptr once it has been destroyed. A handle is only
  // ever made from a T, and its slot holds that same object until the
  // object's handles are released (for objects and components before any of
  // their destructors run), so the generation check is all it takes.
  T* Get() const {
    if (gen_ == 0) return nullptr;
    return static_cast<T*>(detail::LookupSlot(index_, gen_));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  bool operator==(const T* p) const { return Get() == p; }
  // True when the handle was set but its object is gone.
  bool IsDangling() const { return gen_ != 0 && Get() == nullptr; }

 private:
  uint32_t index_ = 0;
  uint32_t gen_ = 0;  // 0 means empty
};

}  // namespace engine
