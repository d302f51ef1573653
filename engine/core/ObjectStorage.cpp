#include "engine/core/ObjectStorage.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define THUDDER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define THUDDER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define THUDDER_POISON(p, n) static_cast<void>(0)
#define THUDDER_UNPOISON(p, n) static_cast<void>(0)
#endif

namespace engine {

namespace {

constexpr std::size_t kLists = ObjectStorage::kLargest / ObjectStorage::kGranule;

// The free blocks are listed outside themselves, so that a block on a list stays poisoned
// whole and reachable for the leak checker.
struct Lists {
  std::mutex mutex;
  std::vector<void*> blocks[kLists];
  std::size_t count = 0;
};

// Never destroyed: objects of static storage may be freed after every static destructor ran.
Lists& TheLists() {
  static Lists* lists = new Lists;
  return *lists;
}

// The list of blocks of `size` bytes rounded up to the granule; kLists for a large block.
std::size_t ListOf(std::size_t size) {
  if (size == 0) size = 1;
  return size > ObjectStorage::kLargest ? kLists : (size - 1) / ObjectStorage::kGranule;
}

}  // namespace

void* ObjectStorage::Allocate(std::size_t size) {
  const std::size_t list = ListOf(size);
  if (list == kLists) return ::operator new(size);
  Lists& lists = TheLists();
  {
    std::lock_guard lock(lists.mutex);
    if (std::vector<void*>& free = lists.blocks[list]; !free.empty()) {
      void* block = free.back();
      free.pop_back();
      --lists.count;
      THUDDER_UNPOISON(block, (list + 1) * kGranule);
      return block;
    }
  }
  return ::operator new((list + 1) * kGranule);
}

void ObjectStorage::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t list = ListOf(size);
  if (list == kLists) {
    ::operator delete(block);
    return;
  }
  Lists& lists = TheLists();
  std::lock_guard lock(lists.mutex);
  try {
    lists.blocks[list].push_back(block);  // grows only past the most blocks ever free at once
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return;
  }
  ++lists.count;
  THUDDER_POISON(block, (list + 1) * kGranule);
}

std::size_t ObjectStorage::FreeBlocks() {
  Lists& lists = TheLists();
  std::lock_guard lock(lists.mutex);
  return lists.count;
}

}  // namespace engine
