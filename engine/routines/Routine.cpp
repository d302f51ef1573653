/*
 * Stores why a routine is suspended: the awaiters write their wait into the root shared by the
 * awaiting chain, and the scheduler reads it there before resuming the innermost routine.
 */
#include "engine/routines/Routine.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/routines/Scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // An awaited routine keeps the exception for ChildAwaiter::await_resume to rethrow in the
  // awaiting one; a started routine has no continuation, so its exception is logged.
  if (continuation) {
    error = std::current_exception();
    return;
  }
  std::string what;
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  PlatformLog::Error("Routine stopped by an exception: " + what);
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().root->wait = detail::WaitKind::Pass; }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  detail::RoutineRoot& root = *h.promise().root;
  root.wait = detail::WaitKind::Seconds;
  float s = std::isnan(seconds) || seconds < 0 ? 0.0f : seconds;
  root.due = Scheduler::Clock(root.segment) + s;
}

void WaitUntilDone::await_suspend(Routine::Handle h) const noexcept {
  detail::RoutineRoot& root = *h.promise().root;
  root.wait = detail::WaitKind::Routine;
  root.awaited = handle;
}

}  // namespace engine
