#include "game/Systems/Core/Dispatcher.h"

#include <string>
#include <utility>

#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"

namespace Orvane::Systems::Utility {

Dispatcher::Dispatcher() : _mainThread(std::this_thread::get_id()) {}

void Dispatcher::RunOnMain(Action action) {
  Dispatcher* target = this;
  // Finding the instance walks the scene, which only the main thread may do.
  if (std::this_thread::get_id() == _mainThread)
    if (Dispatcher* instance = Instance()) target = instance;
  target->Enqueue(ActionWrapper(std::move(action)));
}

engine::Routine Dispatcher::ActionWrapper(Action action) {
  if (action) action();
  co_await engine::WaitNextFrame();
}

void Dispatcher::Enqueue(engine::Routine routine) {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  q.push_back(std::move(routine));
}

size_t Dispatcher::pending() const {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  return q.size();
}

void Dispatcher::Update() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  while (!q.empty()) {
    engine::Routine routine = std::move(q.front());
    q.pop_front();
    if (!routine) continue;
    if (isActiveAndEnabled()) {
      engine::StartRoutine(this, std::move(routine));
    } else {
      // Switched off by an earlier action of this drain: run the routine untied rather than
      // lose its action.
      engine::Scheduler::Get().RunPerFrame(std::move(routine), nullptr, engine::FirstStep::Now);
    }
  }
}

}  // namespace Orvane::Systems::Utility

ENGINE_REGISTER_TYPE(Orvane::Systems::Utility::Dispatcher)
