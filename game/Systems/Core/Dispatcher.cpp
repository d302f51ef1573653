#include "game/Systems/Core/Dispatcher.h"

#include <exception>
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
  target->Enqueue(ActionWrapper(std::move(action), &target->_actionFailed));
}

engine::Routine Dispatcher::ActionWrapper(Action action, bool* failed) {
  // Caught and thrown again outside the handler: the routine runner reports the exception,
  // and the flag tells the drain to stop.
  std::exception_ptr error;
  if (action) {
    try {
      action();
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (error) {
    *failed = true;
    std::rethrow_exception(error);
  }
  co_await engine::WaitNextFrame();
}

void Dispatcher::Enqueue(engine::Routine routine) {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  _queue.push_back(std::move(routine));
}

size_t Dispatcher::pending() const {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  return _queue.size();
}

void Dispatcher::Update() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  while (!_queue.empty()) {
    engine::Routine routine = std::move(_queue.front());
    _queue.pop_front();
    if (!routine) continue;
    _actionFailed = false;
    if (isActiveAndEnabled()) {
      engine::StartRoutine(this, std::move(routine));
    } else {
      // Switched off by an earlier action of this drain: run the routine untied rather than
      // lose its action.
      engine::Scheduler::Get().RunPerFrame(std::move(routine), nullptr, engine::FirstStep::Now);
    }
    if (_actionFailed) break;  // the failure leaves the drain; the rest wait for the next one
  }
}

}  // namespace Orvane::Systems::Utility

ENGINE_REGISTER_TYPE(Orvane::Systems::Utility::Dispatcher)
