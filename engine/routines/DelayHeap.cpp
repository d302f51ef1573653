/*
 * Keeps delayed calls in a binary min-heap stored in one array, with the children of index i at 2i
 * + 1 and 2i + 2. A second array, indexed by slot, records where each entry sits. Entries move
 * through Place, which updates both, so Remove finds its entry without a search.
 */
#include "engine/routines/DelayHeap.h"

#include <cstdint>

#include "engine/core/Assert.h"

namespace engine {

bool DelayHeap::Earlier(const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); }

const DelayHeap::Entry& DelayHeap::top() const {
  ENGINE_ASSERT(!_entries.empty(), "delay heap: the top of an empty heap");
  return _entries[0];
}

void DelayHeap::Place(uint32_t pos, const Entry& e) {
  _entries[pos] = e;
  _place[e.slot] = pos;
}

void DelayHeap::Push(const Entry& e) {
  ENGINE_ASSERT(!Contains(e.slot), "delay heap: a call is in the heap once");
  if (e.slot >= _place.size()) _place.resize(e.slot + 1, kNowhere);
  _entries.push_back(e);
  const auto pos = static_cast<uint32_t>(_entries.size() - 1);
  _place[e.slot] = pos;
  SiftUp(pos);
}

void DelayHeap::Pop() { RemoveAt(0); }

void DelayHeap::Remove(uint32_t slot) {
  ENGINE_ASSERT(Contains(slot), "delay heap: removal of a call it does not hold");
  RemoveAt(_place[slot]);
}

void DelayHeap::RemoveAt(uint32_t pos) {
  ENGINE_ASSERT(pos < _entries.size(), "delay heap: a place inside the heap");
  _place[_entries[pos].slot] = kNowhere;
  const auto last = static_cast<uint32_t>(_entries.size() - 1);
  if (pos != last) {
    Place(pos, _entries[last]);
    _entries.pop_back();
    // The entry moved in comes from the end of the array and may belong lower or higher. With dues
    // 1, 5, 2, 6, 7, 3, removing the 6 puts the 3 under the 5, and it must rise. At most one of
    // the two calls moves anything.
    SiftDown(pos);
    SiftUp(pos);
  } else {
    _entries.pop_back();
  }
}

void DelayHeap::SiftUp(uint32_t pos) {
  const Entry e = _entries[pos];
  while (pos > 0) {
    const uint32_t parent = (pos - 1) / 2;
    if (!Earlier(e, _entries[parent])) break;
    Place(pos, _entries[parent]);
    pos = parent;
  }
  Place(pos, e);
}

void DelayHeap::SiftDown(uint32_t pos) {
  const auto n = static_cast<uint32_t>(_entries.size());
  if (pos >= n) return;
  const Entry e = _entries[pos];
  for (;;) {
    uint32_t child = 2 * pos + 1;
    if (child >= n) break;
    // The earlier child is the one to move up; the other would end above an earlier sibling.
    if (child + 1 < n && Earlier(_entries[child + 1], _entries[child])) ++child;
    if (!Earlier(_entries[child], e)) break;
    Place(pos, _entries[child]);
    pos = child;
  }
  Place(pos, e);
}

}  // namespace engine
