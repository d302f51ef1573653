#include "engine/core/ObjectStorage.h"

#include <mutex>
#include <new>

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

struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t kLists = ObjectStorage::kLargest / ObjectStorage::kGranule;

struct Lists {
  std::mutex mutex;
  FreeBlock* heads[kLists] = {};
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
    if (FreeBlock* block = lists.heads[list]) {
      THUDDER_UNPOISON(block, (list + 1) * kGranule);
      lists.heads[list] = block->next;
      --lists.count;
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
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.heads[list];
  lists.heads[list] = b;
  ++lists.count;
  THUDDER_POISON(block, (list + 1) * kGranule);
}

std::size_t ObjectStorage::FreeBlocks() {
  Lists& lists = TheLists();
  std::lock_guard lock(lists.mutex);
  return lists.count;
}

}  // namespace engine
