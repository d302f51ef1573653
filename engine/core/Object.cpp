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
using ObjectTable = SlotTable<Object*, 10>;
#if defined(__cpp_lib_constexpr_vector)
union ObjectStore {
  constexpr ObjectStore() : table() {}
  ~ObjectStore() {}
  ObjectTable table;
};
constinit ObjectStore g_objects;
ObjectTable& Objects() { return g_objects.table; }
#else
// A standard library without constant-evaluated vectors (the browser's) cannot make the
// table a constant: it is made at its first use instead, and never destroyed either.
ObjectTable& Objects() {
  static ObjectTable* const table = new ObjectTable();
  return *table;
}
#endif
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)) {
  uint32_t index = Objects().Acquire();
  Objects()[index] = this;
  _id = {index, Objects().generation(index)};
  _generationWord = Objects().generationWord(index);
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (_id.generation == 0) return;
  ENGINE_ASSERT(Objects().Find(_id.index, _id.generation) && Objects()[_id.index] == this,
                "an object retires the slot it holds");
  Objects()[_id.index] = nullptr;
  Objects().Release(_id.index);
  _id.generation = 0;
  _generationWord = &kNoGeneration;
}

Object* Object::Find(ObjectId id) {
  Object* const* object = Objects().Find(id.index, id.generation);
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
