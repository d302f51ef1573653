#pragma once
#include <cstddef>

namespace engine {

// Where objects live in memory. Blocks are kept in free lists, one for each size in steps of 16
// bytes up to kLargest: a destroyed object's block goes back to its list and the next object of
// that size is built in it, so creating and destroying objects in the steady state (a hit's
// debris, particles and texts) reaches the heap only when a list is empty. Only the memory is
// reused: the new object is constructed from scratch and gets an identity of its own. Larger
// blocks come from the heap directly. Blocks on a list are poisoned for AddressSanitizer, so a
// use after destruction is still caught. Safe to call from any thread.
class ObjectStorage {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargest = 2048;

  static void* Allocate(std::size_t size);
  // `size` is the one the block was allocated with.
  static void Free(void* block, std::size_t size) noexcept;
  // Blocks held on the free lists, all sizes together.
  static std::size_t FreeBlocks();
};

// An allocator from the same free lists, for the lists objects hold (a game object's components,
// a transform's children), so that a created object's lists reuse storage too.
template <class T>
struct ObjectStorageAllocator {
  using value_type = T;
  ObjectStorageAllocator() = default;
  template <class U>
  ObjectStorageAllocator(const ObjectStorageAllocator<U>&) noexcept {}  // NOLINT: rebinding
  // (T is itself a pointer for the lists of pointers: its size is what such a list stores.)
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  T* allocate(std::size_t n) { return static_cast<T*>(ObjectStorage::Allocate(n * sizeof(T))); }
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  void deallocate(T* p, std::size_t n) noexcept { ObjectStorage::Free(static_cast<void*>(p), n * sizeof(T)); }
  friend bool operator==(ObjectStorageAllocator, ObjectStorageAllocator) { return true; }
};

}  // namespace engine
