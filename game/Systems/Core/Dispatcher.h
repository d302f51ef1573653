#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/routines/Routine.h"
#include "game/Systems/Core/Singleton.h"

namespace Orvane::Systems::Utility {

// Runs posted actions on the main thread, once per frame, in posting order. Posting is
// safe from any thread; an action posted while the queue drains (by an action) runs in the
// same drain. Each action runs as the first step of a one-shot routine of the dispatcher.
// An action that throws is reported by the routine runner and ends the drain: the lock is
// released and the actions still queued run at the next drain.
class Dispatcher : public Singleton<Dispatcher> {
 public:
  using Action = std::function<void()>;

  Dispatcher();

  // Posts the action to the scene's dispatcher (Instance(), whichever dispatcher this is
  // called on; off the main thread, or without one, to this dispatcher). Never runs it at
  // once. An empty action is skipped when its turn comes.
  void RunOnMain(Action action);

  // The drain: starts the queued routines in order, each running its action at once, until
  // the queue is empty or an action fails.
  void Update() override;

  size_t pending() const;

 private:
  // A routine whose first step runs the action (when there is one) and then waits a frame.
  // An action that throws sets `failed` and ends the routine with its exception.
  static engine::Routine ActionWrapper(Action action, bool* failed);
  // Queues the routine for this dispatcher's next drain.
  void Enqueue(engine::Routine routine);

  std::deque<engine::Routine> _queue;  // the posted routines, started by the drain
  mutable std::recursive_mutex _lock;
  bool _actionFailed = false;  // set by a wrapper whose action threw, read by the drain
  std::thread::id _mainThread;
};

}  // namespace Orvane::Systems::Utility
