#pragma once
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Delegate.h"

namespace Orvane::Systems::Core::Events {

// How an event argument reaches its handlers: small trivially copyable values (numbers,
// flags, vectors, handles, enumerations) by value, everything else by const reference, so
// that a text or a list is never copied once per handler.
template <class T>
using EventArg = std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 16, T, const T&>;

// The common machinery of the event assets: a live list of handlers that Invoke calls and a
// mirror of the subscriptions for inspection. Neither is stored data: every run starts with
// no listeners.
//
// Invoke calls the handlers registered when it begins, in subscription order; handlers
// added or removed meanwhile take effect from the next Invoke. A handler whose owning
// object has been destroyed is skipped.
template <class... Args>
class EventAsset : public engine::DataAsset {
 public:
  using Handler = engine::Delegate<Args...>;

  // Appends the handler; subscribing twice makes it run twice per Invoke.
  void Subscribe(const Handler& handler) {
    listeners.push_back(handler);
    eventHappen.Add(handler);
  }
  template <auto Method, class T>
  void Subscribe(T* target) {
    Subscribe(engine::Bind<Method>(target));
  }

  // Removes every registration of the handler from the live list (and one from the mirror).
  void Unsubscribe(const Handler& handler) {
    auto it = std::find(listeners.begin(), listeners.end(), handler);
    if (it != listeners.end()) listeners.erase(it);
    eventHappen.RemoveAll(handler);
  }
  template <auto Method, class T>
  void Unsubscribe(T* target) {
    Unsubscribe(engine::Bind<Method>(target));
  }

  void Invoke(Args... args) { eventHappen.FireLive(args...); }

  engine::CallbackList<Args...> eventHappen;
  std::vector<Handler> listeners;

 protected:
  EventAsset() = default;
};

// An event asset as a source of engine::Subscriptions.
template <auto Method, class T, class... Args>
void SubscribeTo(EventAsset<Args...>& event, T* target) {
  event.template Subscribe<Method>(target);
}
template <auto Method, class T, class... Args>
void UnsubscribeFrom(EventAsset<Args...>& event, T* target) {
  event.template Unsubscribe<Method>(target);
}

}  // namespace Orvane::Systems::Core::Events
