#pragma once
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

// An ordered list of handlers. Adding appends (duplicates allowed, each runs once per entry);
// Remove takes out the last equal entry; firing runs over a snapshot taken when it starts, so
// changes made by handlers take effect from the next firing. Firing shares the current
// entries instead of copying them: it allocates only when the list changes while it fires.
// A handler bound to an Object that has been destroyed is never called (its target is freed
// memory); it stays in the list until it is removed.
template <class... Args>
class CallbackList {
 public:
  using Handler = Delegate<Args...>;

  void Add(Handler h) { Mutable().push_back(std::move(h)); }
  template <auto Method, class T>
  void Add(T* target) { Add(Bind<Method>(target)); }

  // Removes the last entry equal to `h`; does nothing when there is none.
  bool Remove(const Handler& h) {
    if (!_items) return false;
    for (size_t i = _items->size(); i-- > 0;) {
      if ((*_items)[i] == h) {
        auto& v = Mutable();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  template <auto Method, class T>
  bool Remove(T* target) { return Remove(Bind<Method>(target)); }

  // Removes every entry equal to `h`.
  void RemoveAll(const Handler& h) {
    if (!_items || !Contains(h)) return;
    auto& v = Mutable();
    std::erase(v, h);
  }
  void Clear() {
    if (_items && !_items->empty()) Mutable().clear();
  }

  bool Contains(const Handler& h) const {
    if (!_items) return false;
    for (auto& e : *_items)
      if (e == h) return true;
    return false;
  }
  size_t size() const { return _items ? _items->size() : 0; }
  bool empty() const { return size() == 0; }

  template <class... CallArgs>
  void Fire(CallArgs&&... args) const {
    if (!_items || _items->empty()) return;
    std::shared_ptr<const std::vector<Handler>> snapshot = _items;
    for (const Handler& h : *snapshot)
      if (!h.IsTargetDestroyed()) h(args...);
  }

  // The firing of event assets, which skip handlers whose owning object has been destroyed;
  // Fire does the same.
  template <class... CallArgs>
  void FireLive(CallArgs&&... args) const {
    Fire(std::forward<CallArgs>(args)...);
  }

 private:
  // The entries, copied first when a firing still holds them.
  std::vector<Handler>& Mutable() {
    if (!_items) {
      _items = std::make_shared<std::vector<Handler>>();
    } else if (_items.use_count() > 1) {
      _items = std::make_shared<std::vector<Handler>>(*_items);
    }
    return const_cast<std::vector<Handler>&>(*_items);
  }

  std::shared_ptr<const std::vector<Handler>> _items;
};

}  // namespace engine
