#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

// A table of values named by (index, generation), the storage behind the engine's handles
// (objects, routines, tweens). Acquire hands out a free slot; Release frees it and moves its
// generation on, so every (index, generation) pair issued for it before reads as stale from
// then on. Index 0 is never handed out and a generation is never 0, so a zero pair is always
// empty.
//
// Slots live in chunks of 2^kChunkBits that are never moved while the table lives: a slot's
// value and generation word keep their addresses while the table grows (a callback may
// acquire slots while one is in use). The table does not touch values: a released slot
// keeps what it held until the owner resets it, and Acquire hands it back as it was left
// (default-constructed the first time).
//
// The default constructor is constexpr, so a table can be a constant-initialised global.
//
//   uint32_t i = table.Acquire();
//   Handle h{i, table.generation(i)};
//   if (Job* job = table.Find(h.index, h.generation)) ...
//   table.Release(i);
template <class T, uint32_t kChunkBits = 8>
class SlotTable {
 public:
  constexpr SlotTable() = default;
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  // A free slot, now live: the most recently released one, else a new one.
  uint32_t Acquire() {
    uint32_t index;
    if (!_free.empty()) {
      index = _free.back();
      _free.pop_back();
    } else {
      if (_count == 0) _count = 1;  // index 0 stays unused
      ENGINE_ASSERT(_count < UINT32_MAX, "slot table: every index is in use");
      index = _count++;
      if ((index >> kChunkBits) == _chunks.size()) _chunks.push_back(std::make_unique<Entry[]>(kChunkSize));
    }
    Entry& e = EntryAt(index);
    ENGINE_ASSERT(!e.live, "slot table: a slot on the free list is live");
    e.live = true;
    return index;
  }

  // Frees a live slot: its generation moves on and it goes back to the free list.
  void Release(uint32_t index) {
    ENGINE_ASSERT(index != 0 && index < _count, "slot table: release of an index it never handed out");
    Entry& e = EntryAt(index);
    ENGINE_ASSERT(e.live, "slot table: a slot released twice");
    e.live = false;
    if (++e.generation == 0) e.generation = 1;
    _free.push_back(index);
  }

  // The live value named by (index, generation), or null when the pair is stale or empty.
  T* Find(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= _count) return nullptr;
    Entry& e = EntryAt(index);
    return e.live && e.generation == generation ? &e.value : nullptr;
  }
  const T* Find(uint32_t index, uint32_t generation) const {
    return const_cast<SlotTable*>(this)->Find(index, generation);
  }

  // The value of a live slot.
  T& operator[](uint32_t index) {
    ENGINE_ASSERT(index != 0 && index < _count, "slot table: an index it never handed out");
    Entry& e = EntryAt(index);
    ENGINE_ASSERT(e.live, "slot table: a freed slot read by index");
    return e.value;
  }
  const T& operator[](uint32_t index) const { return (*const_cast<SlotTable*>(this))[index]; }

  bool live(uint32_t index) const { return index != 0 && index < _count && EntryAt(index).live; }
  // The slot's current generation; a pair with it names the slot until it is released.
  uint32_t generation(uint32_t index) const {
    ENGINE_ASSERT(index != 0 && index < _count, "slot table: an index it never handed out");
    return EntryAt(index).generation;
  }
  // Where the slot's generation is kept, for readers that compare it without the table.
  const uint32_t* generationWord(uint32_t index) const {
    ENGINE_ASSERT(index != 0 && index < _count, "slot table: an index it never handed out");
    return &EntryAt(index).generation;
  }
  // One past the highest index handed out so far: live indexes are in [1, end()).
  uint32_t end() const { return _count == 0 ? 1 : _count; }

 private:
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  struct Entry {
    uint32_t generation = 1;
    bool live = false;
    T value{};
  };
  Entry& EntryAt(uint32_t index) const { return _chunks[index >> kChunkBits][index & (kChunkSize - 1)]; }

  std::vector<std::unique_ptr<Entry[]>> _chunks;
  std::vector<uint32_t> _free;
  uint32_t _count = 0;  // indexes handed out so far, the unused 0 included
};

}  // namespace engine
