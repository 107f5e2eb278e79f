/*
 * Objects claim a slot in one shared table when constructed and give it back in ReleaseHandles,
 * where the next object can reuse it. LookupSlot tells the old and new owner apart by generation.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
  int nextInstanceId = 1;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].object = this;
  instanceId_ = t.nextInstanceId++;
}

Object::~Object() { ReleaseHandles(); }

void Object::ReleaseHandles() {
  // The destructor calls this again after an early release; a second pass would free the slot
  // twice and let two objects share it.
  if (released_) return;
  released_ = true;
  ++detail::gHandleReleases;
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  // Zero marks an empty handle, so a counter that wraps past 4294967295 restarts at 1.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(slot_);
}

uint32_t Object::SlotGeneration() const { return released_ ? 0 : Table().slots[slot_].generation; }

Object* detail::LookupSlot(uint32_t index, uint32_t generation) {
  SlotTable& t = Table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
