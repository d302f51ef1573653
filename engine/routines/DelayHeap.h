#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The scheduler's delayed calls of one segment, earliest end first (ties in scheduling order).
// Each entry names the scheduler slot of its call; a slot is in the heap at most once, and the
// heap knows where, so that a killed call leaves it at once.
class DelayHeap {
 public:
  struct Entry {
    double due;     // on the segment's clock
    uint64_t seq;   // scheduling order
    uint32_t slot;  // the call's scheduler slot
    uint32_t generation;
  };

  bool empty() const { return _entries.empty(); }
  size_t size() const { return _entries.size(); }
  // The entry that falls due first; the heap must not be empty.
  const Entry& top() const;

  void Push(const Entry& e);
  // Takes out the top entry.
  void Pop();
  bool Contains(uint32_t slot) const { return slot < _place.size() && _place[slot] != kNowhere; }
  // Takes out the entry of `slot`, which must be in the heap.
  void Remove(uint32_t slot);

 private:
  static constexpr uint32_t kNowhere = UINT32_MAX;
  static bool Earlier(const Entry& a, const Entry& b);
  void RemoveAt(uint32_t pos);
  void SiftUp(uint32_t pos);
  void SiftDown(uint32_t pos);
  void Place(uint32_t pos, const Entry& e);

  std::vector<Entry> _entries;
  std::vector<uint32_t> _place;  // by slot: the entry's index in _entries, or kNowhere
};

}  // namespace engine
