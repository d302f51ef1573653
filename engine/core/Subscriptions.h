#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"

namespace engine {

// How a source of calls takes a method handler in and out: found by argument-dependent lookup
// next to the source's type, so that other layers add their own sources (event assets, an
// event bus). These are the callback list's.
template <auto Method, class T, class... Args>
void SubscribeTo(CallbackList<Args...>& list, T* target) {
  list.template Add<Method>(target);
}
template <auto Method, class T, class... Args>
void UnsubscribeFrom(CallbackList<Args...>& list, T* target) {
  list.template Remove<Method>(target);
}

// The subscriptions a component makes while it is enabled, undone together: OnEnable adds
// them, OnDisable calls Clear, so each one is written once and the two halves cannot drift
// apart. Clear undoes them newest first, from the very sources they were made on, also when
// the fields that named those sources have changed since.
//
//   void OnEnable() override {
//     if (_input) _subscriptions.Add<&Stand::OnTap>(_input->onPointerDown, this);  // an asset's list
//     if (Obstacle* o = _obstacle.get()) _subscriptions.Add<&Stand::Release>(o->onShattered, this, o);
//   }
//   void OnDisable() override { _subscriptions.Clear(); }
//
// A source owned by an Object that can go before the subscriber (a list on another
// component) is named with `owner`: when the owner is gone by Clear, its list went with it and
// nothing is undone. A source without an owner (an asset's list, a global bus) must outlive
// the subscriptions: assets live for the whole run. Up to N subscriptions are held in place,
// so subscribing never allocates here. Main thread only.
template <size_t N>
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  template <auto Method, class Source, class T>
  void Add(Source& source, T* target, const Object* owner = nullptr) {
    ENGINE_ASSERT(_count < N, "a component holds no more subscriptions than it declares room for");
    SubscribeTo<Method>(source, target);
    Entry& e = _entries[_count++];
    e.source = const_cast<void*>(static_cast<const void*>(&source));
    e.target = target;
    e.undo = [](void* s, void* t) { UnsubscribeFrom<Method>(*static_cast<Source*>(s), static_cast<T*>(t)); };
    if (owner) {
      e.ownerWord = owner->generationWord();
      e.ownerGeneration = owner->id().generation;
    } else {
      e.ownerWord = &Object::kNoGeneration;
      e.ownerGeneration = Object::kNoGeneration;
    }
  }

  void Clear() {
    while (_count > 0) {
      const Entry& e = _entries[--_count];
      if (*e.ownerWord == e.ownerGeneration) e.undo(e.source, e.target);
    }
  }

  size_t size() const { return _count; }

 private:
  struct Entry {
    void* source = nullptr;
    void* target = nullptr;
    void (*undo)(void* source, void* target) = nullptr;
    // The source's owner, as a delegate keeps its target's (see Delegate): a word that is
    // always 0 and generation 0 when the source has none.
    const uint32_t* ownerWord = &Object::kNoGeneration;
    uint32_t ownerGeneration = Object::kNoGeneration;
  };
  std::array<Entry, N> _entries{};
  size_t _count = 0;
};

}  // namespace engine
