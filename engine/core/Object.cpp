#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The object table. Slot 0 is never used so that a zero id is always empty.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  _id = {index, slots[index].generation};
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (_id.generation == 0) return;
  auto& slot = Slots()[_id.index];
  ENGINE_ASSERT(slot.object == this && slot.generation == _id.generation, "an object retires the slot it holds");
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(_id.index);
  _id.generation = 0;
}

Object* Object::Find(ObjectId id) {
  if (id.generation == 0) return nullptr;
  auto& slots = Slots();
  if (id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

void Object::Destroy(Object* obj) {
  if (!obj || obj->_destroyRequested || obj->_id.generation == 0) return;
  obj->_destroyRequested = true;
  Runtime::Current().QueueDestroy(obj);
}

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  if (!(delaySeconds > 0)) return Destroy(obj);  // also NaN: it would never fall due
  Runtime::Current().QueueDestroy(obj, delaySeconds);
}

void Object::ExecuteDestroy() { delete this; }

}  // namespace engine
