#include "game/Systems/Core/EventBus/EventManager.h"

namespace Orvane::Thudder::Scripts::Events {

EventManager& EventManager::Instance() {
  // Created on first use and never destroyed: the bus outlives every scene.
  static EventManager* instance = new EventManager();
  return *instance;
}

void EventManager::Raise(const GameEvent& e) {
  auto& delegates = Instance()._delegates;
  auto it = delegates.find(std::type_index(typeid(e)));
  if (it == delegates.end()) return;
  // Keep the list alive even if a handler removes the class's last entry.
  std::shared_ptr<ListBase> list = it->second;
  list->Fire(e);
}

void EventManager::RaiseOnce(const GameEvent& e) {
  Raise(e);
  Instance()._delegates.erase(std::type_index(typeid(e)));
}

void EventManager::ClearAll() { Instance()._delegates.clear(); }

}  // namespace Orvane::Thudder::Scripts::Events
