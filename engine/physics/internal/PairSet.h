#pragma once
// A set of collider pair keys, for the contacts of one step.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Open addressing over a table at most half full; 0 is never a key (collider ids start at 1).
// Clearing keeps the table, so a step that finds no more pairs than an earlier one allocates
// nothing.
class PairSet {
 public:
  explicit PairSet(size_t capacity = 256);

  bool Contains(uint64_t key) const;
  void Insert(uint64_t key);
  void Clear();
  size_t size() const { return _count; }
  void swap(PairSet& other) noexcept;

 private:
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift); }
  void Grow();

  std::vector<uint64_t> _slots;
  size_t _count = 0;
  int _shift = 64;
};

}  // namespace engine::physics_detail
