#include "game/Systems/Core/Dispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/PlatformLog.h"

namespace Orvane::Systems::Utility {

Dispatcher::Dispatcher() : _mainThread(std::this_thread::get_id()) {}

void Dispatcher::RunOnMain(Action action) {
  Dispatcher* target = this;
  // Finding the instance walks the scene, which only the main thread may do.
  if (std::this_thread::get_id() == _mainThread)
    if (Dispatcher* instance = Instance()) target = instance;
  target->Enqueue(std::move(action));
}

void Dispatcher::Enqueue(Action action) {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  q.push_back(std::move(action));
}

size_t Dispatcher::pending() const {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  return q.size();
}

void Dispatcher::Update() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  while (!q.empty()) {
    Action action = std::move(q.front());
    q.pop_front();
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      engine::PlatformLog::Error("Dispatcher '" + gameObject()->name() + "': a posted action failed: " + e.what());
      return;
    } catch (...) {
      engine::PlatformLog::Error("Dispatcher '" + gameObject()->name() + "': a posted action failed");
      return;
    }
  }
}

}  // namespace Orvane::Systems::Utility
