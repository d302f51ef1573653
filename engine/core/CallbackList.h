#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

// An ordered list of handlers. Adding appends (duplicates allowed, each runs once per entry);
// Remove takes out the last equal entry; firing runs over a snapshot taken when it starts, so
// changes made by handlers take effect from the next firing. A handler bound to an Object
// that has been destroyed is never called (its target is freed memory); it stays in the list
// until it is removed. Copies of a list hold the same entries and change independently.
//
// Firing walks the entries in place: a change made while a firing is under way copies them
// first, and the storage the firing walks is kept until the last firing of the list ends
// (it is freed by the next change). So firing, and changing between firings, never allocate
// once the list has its capacity. A handler may even destroy the list; the firings under way
// end over their own storage. A lone method handler is simply called: nothing of the list
// is read after the call; the list keeps a pointer to such an entry, so that firing it reads
// one word of the list before the entry. Main thread only, like the rest of the engine.
template <class... Args>
class CallbackList {
 public:
  using Handler = Delegate<Args...>;

  CallbackList() = default;
  CallbackList(const CallbackList& other) : _items(other._items) { Changed(); }
  CallbackList& operator=(const CallbackList& other) {
    if (this != &other) {
      Mutable() = other._items;
      Changed();
    }
    return *this;
  }
  ~CallbackList();

  void Add(Handler h) {
    Mutable().push_back(std::move(h));
    Changed();
  }
  template <auto Method, class T>
  void Add(T* target) {
    Add(Bind<Method>(target));
  }

  // Removes the last entry equal to `h`; does nothing when there is none.
  bool Remove(const Handler& h) {
    for (size_t i = _items.size(); i-- > 0;) {
      if (_items[i] == h) {
        auto& v = Mutable();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        Changed();
        return true;
      }
    }
    return false;
  }
  template <auto Method, class T>
  bool Remove(T* target) {
    return Remove(Bind<Method>(target));
  }

  // Removes every entry equal to `h`.
  void RemoveAll(const Handler& h) {
    if (Contains(h)) {
      std::erase(Mutable(), h);
      Changed();
    }
  }
  void Clear() {
    if (!_items.empty()) {
      Mutable().clear();
      Changed();
    }
  }

  bool Contains(const Handler& h) const {
    for (auto& e : _items)
      if (e == h) return true;
    return false;
  }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }

  template <class... CallArgs>
  void Fire(CallArgs&&... args) const {
    // The likely hints lay the lone call out as the straight path: no taken branch but the
    // call's own.
    if (const Handler* lone = _lone) [[likely]] {
      if (!lone->IsTargetDestroyed()) [[likely]]
        (*lone)(args...);
      return;
    }
    const Handler* it = _items.data();
    const Handler* end = it + _items.size();
    if (it == end) return;
    Firing firing{it, {_firing}};
    FiringScope scope{this, &firing, _firing};
    for (; it != end; ++it)
      if (!it->IsTargetDestroyed()) (*it)(args...);
  }

  // The firing of event assets, which skip handlers whose owning object has been destroyed;
  // Fire does the same.
  template <class... CallArgs>
  void FireLive(CallArgs&&... args) const {
    Fire(std::forward<CallArgs>(args)...);
  }

 private:
  // Storage a firing still walks after the list moved on to a copy.
  struct Retired {
    std::vector<Handler> items;
    Retired* next;
  };
  [[gnu::noinline, gnu::cold]] static void Free(Retired* r) {
    while (r) delete std::exchange(r, r->next);
  }

  // One firing under way, innermost first through `outer`: what changes and the list's
  // destructor need to know of it.
  struct Firing {
    const Handler* items;  // the storage this firing walks; null once the list went
    union {
      Firing* outer;     // while the list lives
      Retired* orphans;  // on the outermost firing of a list that went: its storage
    };
  };
  // Links a firing in and out, also when a handler throws. It keeps its own copy of the
  // outer firing so that ending one does not wait on reading back what starting it wrote.
  struct FiringScope {
    FiringScope(const CallbackList* l, Firing* f, Firing* o) : list(l), firing(f), outer(o) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"  // unlinked again by the destructor
#endif
      l->_firing = f;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    }
    ~FiringScope() {
      if (!firing->items) [[unlikely]] {
        if (!outer) Free(firing->orphans);
        return;
      }
      list->_firing = outer;
    }
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;

    const CallbackList* list;
    Firing* firing;
    Firing* outer;
  };

  // The entries, copied first when the innermost firing walks them. Storage kept for
  // firings is freed here once none is under way. The usual case, no firing under way and
  // nothing kept, is a test inline.
  std::vector<Handler>& Mutable() {
    if (!_firing && !_retired) [[likely]]
      return _items;
    return MutableSlow();
  }
  [[gnu::noinline]] std::vector<Handler>& MutableSlow() {
    if (!_firing) {
      Free(std::exchange(_retired, nullptr));
    } else if (_firing->items == _items.data()) {
      std::vector<Handler> copy;
      copy.reserve(_items.size() + 1);
      copy.assign(_items.begin(), _items.end());
      _retired = new Retired{std::move(_items), _retired};  // moving keeps the storage in place
      _items = std::move(copy);
    }
    return _items;
  }

  // Follows every change of the entries.
  void Changed() { _lone = _items.size() == 1 && !_items[0].ownsFunction() ? _items.data() : nullptr; }

  std::vector<Handler> _items;
  const Handler* _lone = nullptr;  // the only entry, when it is a method handler
  mutable Firing* _firing = nullptr;
  mutable Retired* _retired = nullptr;
};

template <class... Args>
CallbackList<Args...>::~CallbackList() {
  if (!_firing) {
    Free(_retired);
    return;
  }
  // Destroyed by one of its handlers: the firings under way still walk this storage, so the
  // outermost one keeps it until it ends.
  Firing* outermost = _firing;
  for (Firing* f = _firing; f; f = f->outer) {
    f->items = nullptr;
    outermost = f;
  }
  outermost->orphans = new Retired{std::move(_items), _retired};
}

}  // namespace engine
