#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "game/Systems/Core/EventBus/GameEvent.h"

namespace Orvane::Thudder::Scripts::Events {

// One event class of the bus, as a source of engine::Subscriptions:
//
//   _subscriptions.Add<&CameraManager::OnKick>(EventManager::Channel<LevelStarted_Event>(), this);
template <class T>
struct EventChannel {};

// The game's global typed event bus. Handlers register for one event class and are called
// with every raised event of exactly that class (not of classes derived from it), in the
// order they were added. A raise calls the handlers registered when it began; additions and
// removals made meanwhile take effect from the next raise. Main thread only.
//
//   EventManager::AddListener<LevelStarted_Event, &CameraManager::OnKick>(this);
//   EventManager::Raise(LevelStarted_Event{});
class EventManager {
 public:
  template <class T>
  using EventDelegate = engine::Delegate<const T&>;

  template <class T>
  static void AddListener(const EventDelegate<T>& handler) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    auto& entry = Instance()._delegates[std::type_index(typeid(T))];
    if (!entry) entry = std::make_shared<List<T>>();
    static_cast<List<T>&>(*entry).handlers.Add(handler);
  }
  template <class T, auto Method, class O>
  static void AddListener(O* target) {
    AddListener<T>(EventDelegate<T>::template Make<Method>(target));
  }

  // Removes the last entry equal to the handler; a class left without handlers loses its entry.
  template <class T>
  static void RemoveListener(const EventDelegate<T>& handler) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    auto& delegates = Instance()._delegates;
    auto it = delegates.find(std::type_index(typeid(T)));
    if (it == delegates.end()) return;
    auto& list = static_cast<List<T>&>(*it->second).handlers;
    list.Remove(handler);
    if (list.empty()) delegates.erase(it);
  }
  template <class T, auto Method, class O>
  static void RemoveListener(O* target) {
    RemoveListener<T>(EventDelegate<T>::template Make<Method>(target));
  }

  template <class T>
  static EventChannel<T>& Channel() {
    static EventChannel<T> channel;
    return channel;
  }

  static void Raise(const GameEvent& e);
  // Raise, then drop every handler of the event's class.
  static void RaiseOnce(const GameEvent& e);
  static void ClearAll();

  // Inspection: whether the class has an entry, and how many handlers it holds.
  template <class T>
  static bool HasEntry() {
    return Instance()._delegates.count(std::type_index(typeid(T))) != 0;
  }
  template <class T>
  static size_t ListenerCount() {
    auto& delegates = Instance()._delegates;
    auto it = delegates.find(std::type_index(typeid(T)));
    return it == delegates.end() ? 0 : static_cast<List<T>&>(*it->second).handlers.size();
  }

 private:
  struct ListBase {
    virtual ~ListBase() = default;
    virtual void Fire(const GameEvent& e) const = 0;
  };
  template <class T>
  struct List final : ListBase {
    engine::CallbackList<const T&> handlers;
    // Handlers of destroyed objects are skipped rather than called into freed memory.
    void Fire(const GameEvent& e) const override { handlers.FireLive(static_cast<const T&>(e)); }
  };

  static EventManager& Instance();

  std::unordered_map<std::type_index, std::shared_ptr<ListBase>> _delegates;
};

template <auto Method, class T, class O>
void SubscribeTo(EventChannel<T>&, O* target) {
  EventManager::AddListener<T, Method>(target);
}
template <auto Method, class T, class O>
void UnsubscribeFrom(EventChannel<T>&, O* target) {
  EventManager::RemoveListener<T, Method>(target);
}

}  // namespace Orvane::Thudder::Scripts::Events
