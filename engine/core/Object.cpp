#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/core/SlotTable.h"

namespace engine {

namespace {
// The object table. Its chunks are never moved or freed, so that a slot's generation word
// stays where it is for the whole run (delegates keep its address). A constant-initialised
// global that is never destroyed: no guard on the way in and nothing torn down before
// objects that retire late in the exit.
union ObjectTable {
  constexpr ObjectTable() : slots() {}
  ~ObjectTable() {}
  SlotTable<Object*, 10> slots;
};
constinit ObjectTable g_objects;
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)) {
  uint32_t index = g_objects.slots.Acquire();
  g_objects.slots[index] = this;
  _id = {index, g_objects.slots.generation(index)};
  _generationWord = g_objects.slots.generationWord(index);
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (_id.generation == 0) return;
  ENGINE_ASSERT(g_objects.slots.Find(_id.index, _id.generation) && g_objects.slots[_id.index] == this,
                "an object retires the slot it holds");
  g_objects.slots[_id.index] = nullptr;
  g_objects.slots.Release(_id.index);
  _id.generation = 0;
  _generationWord = &kNoGeneration;
}

Object* Object::Find(ObjectId id) {
  Object* const* object = g_objects.slots.Find(id.index, id.generation);
  return object ? *object : nullptr;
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
