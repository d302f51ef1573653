#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "game/Systems/Core/Singleton.h"

namespace Orvane::Systems::Utility {

// Runs posted actions on the main thread, once per frame, in posting order. Posting is
// safe from any thread; an action posted while the queue drains (by an action) runs in the
// same drain.
class Dispatcher : public Singleton<Dispatcher> {
 public:
  using Action = std::function<void()>;

  Dispatcher();

  // Posts the action to the scene's dispatcher (Instance(), whichever dispatcher this is
  // called on; off the main thread, or without one, to this dispatcher). Never runs it at
  // once. An empty action is skipped when its turn comes.
  void RunOnMain(Action action);

  // The drain: runs every queued action. An action that throws ends the drain with an error
  // line; the actions after it run at the next drain.
  void Update() override;

  size_t pending() const;

 private:
  void Enqueue(Action action);

  std::deque<Action> q;
  mutable std::recursive_mutex _lock;
  std::thread::id _mainThread;
};

}  // namespace Orvane::Systems::Utility
