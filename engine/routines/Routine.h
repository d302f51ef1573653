#pragma once
#include <cstdint>
#include <exception>
#include <utility>
#include "engine/core/StdCompat.h"

#include "engine/routines/RoutineHandle.h"

namespace engine {

class Scheduler;

// The scheduler's segments. Each has its own clock:
//   PerFrame  steps once per frame; waits run in game time (they follow the time scale);
//   Realtime  steps once per frame; waits run in unscaled time (the time scale is ignored);
//   Slow      steps a few times a second (Scheduler::slowInterval, real time); waits run in
//             unscaled time and end at the first slow tick at or after their end.
enum class Segment : uint8_t { PerFrame, Realtime, Slow };

namespace detail {
enum class WaitKind : uint8_t { Pass, Seconds, Routine };
// State shared by a started routine and every routine it awaits (they run as one).
struct RoutineRoot {
  std::coroutine_handle<> current;  // innermost routine to resume
  Scheduler* scheduler = nullptr;
  Segment segment = Segment::PerFrame;
  WaitKind wait = WaitKind::Pass;
  bool executing = false;
  bool killed = false;
  double due = 0;
  RoutineHandle awaited;
  int64_t lastStepFrame = -1;
};
}  // namespace detail

// The return type of a routine: a C++20 coroutine that the scheduler steps.
//
//   engine::Routine Blink(engine::Handle<Light> light) {
//     for (int i = 0; i < 3; ++i) {
//       if (light) light->Toggle();
//       co_await engine::WaitSeconds(0.5f);   // on the segment's clock
//     }
//     co_await Fade(light);                    // runs another routine to its end, inline
//   }                                          // returning ends the routine
//
// A routine does nothing until it is started (Scheduler::Run*, StartRoutine) or awaited by a
// running routine. An awaited routine runs inside the awaiting one: same segment, same
// owner; its first step runs at once and the awaiting routine goes on, in the same step,
// when it returns. An exception leaving an awaited routine reaches the awaiting one at its
// co_await; one leaving a started routine is logged as an error and ends that routine.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(_h); }
  // Hands the coroutine over (the scheduler owns started routines).
  Handle Release() { return std::exchange(_h, {}); }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() && noexcept;

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

struct Routine::promise_type {
  detail::RoutineRoot own;               // used when this routine was started
  detail::RoutineRoot* root = &own;      // its own, or the awaiting routine's
  std::coroutine_handle<> continuation;  // the awaiting routine, when awaited
  std::exception_ptr error;              // carried to the awaiting routine

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      promise_type& p = h.promise();
      if (p.continuation) {
        p.root->current = p.continuation;
        return p.continuation;
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;
};

struct Routine::ChildAwaiter {
  Handle child;
  bool await_ready() const noexcept { return !child || child.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.root = parent.promise().root;
    c.continuation = parent;
    c.root->current = child;
    return child;
  }
  void await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
  }
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{_h}; }

// co_await WaitNextFrame(): resume at the segment's next pass (per-frame and real-time: the
// next frame; slow: the next slow tick).
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitSeconds(s): resume at the first pass whose segment clock has advanced by `s`
// seconds (never in the same frame). Zero or negative waits last until the next pass.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntilDone(handle): resume at the first pass after the routine or delayed call
// behind `handle` stopped running (at once for a handle that is not running).
struct WaitUntilDone {
  explicit WaitUntilDone(RoutineHandle h) : handle(h) {}
  RoutineHandle handle;
  bool await_ready() const { return !handle.IsRunning(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
