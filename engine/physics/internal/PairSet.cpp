/*
 * A hash set with linear probing: a key sits at its home slot or the first free one after it,
 * wrapping round, and zero marks a free slot.
 */
#include "engine/physics/internal/PairSet.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/Assert.h"

namespace engine::physics_detail {

PairSet::PairSet(size_t capacity) {
  size_t n = std::bit_ceil(std::max<size_t>(capacity, 16));
  _slots.assign(n, 0);
  // Leaves the top log2(n) bits for Home: 256 slots give shift 56, homes 0 to 255.
  _shift = 64 - std::countr_zero(n);
}

bool PairSet::Contains(uint64_t key) const {
  const size_t mask = _slots.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    if (_slots[i] == key) return true;
    if (_slots[i] == 0) return false;
  }
}

void PairSet::Insert(uint64_t key) {
  ENGINE_ASSERT(key != 0, "pair keys are never 0");
  // Probes stop only at a match or a free slot; with 8 keys in 16 slots, the next insert doubles
  // first, even for a duplicate.
  if (2 * (_count + 1) > _slots.size()) Grow();
  const size_t mask = _slots.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    if (_slots[i] == key) return;
    if (_slots[i] == 0) {
      _slots[i] = key;
      ++_count;
      return;
    }
  }
}

void PairSet::Clear() {
  if (_count == 0) return;
  std::fill(_slots.begin(), _slots.end(), 0);
  _count = 0;
}

void PairSet::swap(PairSet& other) noexcept {
  _slots.swap(other._slots);
  std::swap(_count, other._count);
  std::swap(_shift, other._shift);
}

void PairSet::Grow() {
  PairSet bigger(2 * _slots.size());
  // Homes change with the table size, so keys are placed anew.
  for (uint64_t key : _slots)
    if (key != 0) bigger.Insert(key);
  swap(bigger);
}

}  // namespace engine::physics_detail
