#include "engine/core/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The object table, in chunks that are never moved or freed, so that a slot's generation
// word stays where it is for the whole run (delegates keep its address). Plain globals,
// constant-initialised: no guard on the way in and nothing torn down before late objects.
// Slot 0 is never used so that a zero id is always empty.
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 1u << 16;
Slot* g_chunks[kMaxChunks] = {};
uint32_t g_slotCount = 0;

Slot& SlotAt(uint32_t index) { return g_chunks[index >> kChunkBits][index & (kChunkSize - 1)]; }

uint32_t NewSlot() {
  if (g_slotCount == 0) g_slotCount = 1;  // slot 0 stays unused
  uint32_t index = g_slotCount;
  uint32_t chunk = index >> kChunkBits;
  if (chunk >= kMaxChunks) {
    std::fprintf(stderr, "engine: more than %u objects at once\n", kMaxChunks * kChunkSize - 1);
    std::abort();
  }
  if (!g_chunks[chunk]) g_chunks[chunk] = new Slot[kChunkSize];
  ++g_slotCount;
  return index;
}

std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)) {
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = NewSlot();
  }
  Slot& slot = SlotAt(index);
  slot.object = this;
  _id = {index, slot.generation};
  _generationWord = &slot.generation;
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (_id.generation == 0) return;
  Slot& slot = SlotAt(_id.index);
  ENGINE_ASSERT(slot.object == this && slot.generation == _id.generation, "an object retires the slot it holds");
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(_id.index);
  _id.generation = 0;
  _generationWord = &kNoGeneration;
}

Object* Object::Find(ObjectId id) {
  if (id.generation == 0 || id.index >= g_slotCount) return nullptr;
  const Slot& s = SlotAt(id.index);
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
