#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"
#include "engine/routines/DelayHeap.h"
#include "engine/routines/InlineFunction.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {

class Behaviour;

// Whether a routine's first step runs inside the call that starts it, or at the segment's
// next pass.
enum class FirstStep : uint8_t { NextPass, Now };

// Steps routines and runs delayed calls, once per frame after Update (before the tweens):
// the per-frame segment, then the real-time segment, then, when a slow tick is due, the slow
// segment. Within a segment's pass the calls that fell due run first, earliest end first
// (ties in scheduling order), then the routines step in the order they were started. Work
// scheduled during a pass waits for the next pass of its segment; a routine steps at most
// once per frame.
//
// Ownership:
//   * untied (tiedTo null): runs regardless of any object;
//   * tied to an object: dropped once that object is destroyed; deactivating or disabling it
//     does not stop the work;
//   * run by a behaviour (StartRoutine): ends for good when the behaviour is disabled or
//     destroyed (its object deactivated included); enabling it again does not revive it.
// Dropped work never runs again; its handle stops reading as running at once, and the
// routine's frame is released at the segment's next pass.
//
// Main calls:
//   Scheduler::Get().RunPerFrame(Blink(), gameObject());          // game-time waits
//   Scheduler::Get().RunSlow(Poll(), nullptr, FirstStep::Now);    // first step inside the call
//   RoutineHandle h = Scheduler::Get().Delay(2.0f, [] { ... }, gameObject());
//   StartRoutine(this, Follow());                                 // ends with the behaviour
//   h.IsRunning(); h.Kill();
class Scheduler : public FrameService {
 public:
  // The scheduler of the current runtime (created on first use, with the tween runner).
  static Scheduler& Get();

  Scheduler();
  ~Scheduler() override;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  int order() const override { return 100; }  // before the tween runner (200)
  void AfterUpdate() override;

  // Starts a routine on a segment. Returns an empty handle for an empty routine.
  RoutineHandle Run(Segment segment, Routine routine, const Object* tiedTo = nullptr,
                    FirstStep first = FirstStep::NextPass);
  RoutineHandle RunPerFrame(Routine r, const Object* tiedTo = nullptr, FirstStep first = FirstStep::NextPass) {
    return Run(Segment::PerFrame, std::move(r), tiedTo, first);
  }
  RoutineHandle RunRealtime(Routine r, const Object* tiedTo = nullptr, FirstStep first = FirstStep::NextPass) {
    return Run(Segment::Realtime, std::move(r), tiedTo, first);
  }
  RoutineHandle RunSlow(Routine r, const Object* tiedTo = nullptr, FirstStep first = FirstStep::NextPass) {
    return Run(Segment::Slow, std::move(r), tiedTo, first);
  }

  // A routine run by a behaviour (see StartRoutine). Its first step runs at once.
  RoutineHandle RunOn(Behaviour* owner, Routine routine, Segment segment = Segment::PerFrame);

  // Calls `fn` once `seconds` of game time have passed (per-frame segment: slow motion
  // stretches the delay). The call runs in the per-frame pass of the first frame whose game
  // clock has reached its end.
  RoutineHandle Delay(float seconds, InlineFunction<void()> fn, const Object* tiedTo = nullptr);
  // Calls `fn` once `seconds` of unscaled real time have passed (real-time segment: the time
  // scale does not change the delay).
  RoutineHandle DelayRealtime(float seconds, InlineFunction<void()> fn, const Object* tiedTo = nullptr);

  // Seconds of real time between two slow ticks (about seven ticks a second by default).
  float slowInterval() const { return _slowInterval; }
  void setSlowInterval(float seconds);

  // The clock a segment's waits and delays are measured on: game time for the per-frame
  // segment, unscaled time (Time::unscaledTime) for the others.
  static double Clock(Segment segment);

  // Live work, for diagnostics and tests.
  size_t runningRoutines() const;
  size_t pendingCalls() const { return _delays[0].size() + _delays[1].size(); }

  // Used by RoutineHandle.
  static Scheduler* Find(uint32_t serial);
  bool IsRunning(uint32_t slot, uint32_t generation) const;
  void Kill(uint32_t slot, uint32_t generation);

 private:
  friend struct WaitNextFrame;
  friend struct WaitSeconds;
  friend struct WaitUntilDone;

  enum class TieKind : uint8_t { None, Destroy, Behaviour };
  struct Tie {
    ObjectId id;
    uint32_t disableCount = 0;
    TieKind kind = TieKind::None;
  };
  enum class SlotKind : uint8_t { Routine, Delay };
  struct Slot {
    SlotKind kind = SlotKind::Routine;
    Segment segment = Segment::PerFrame;
    Tie tie;
    Routine::Handle routine;
    InlineFunction<void()> call;
  };
  struct Entry {  // a routine in a segment's list
    uint32_t slot;
    uint32_t generation;
  };
  static constexpr double kClockSlack = 1e-5;  // absorbs float rounding of frame steps

  RoutineHandle Start(Segment segment, Routine routine, Tie tie, FirstStep first);
  RoutineHandle Schedule(int heap, float seconds, InlineFunction<void()> fn, const Object* tiedTo);
  uint32_t AllocSlot(SlotKind kind, Segment segment, Tie tie);
  void FreeSlot(uint32_t slot);
  bool Names(uint32_t slot, uint32_t generation, SlotKind kind) const;
  static bool Holds(const Tie& tie);
  void Step(uint32_t slot);
  void RunRoutines(Segment segment, double now);
  void RunDelays(int heap, double now);
  bool Ready(const detail::RoutineRoot& root, double now) const;

  uint32_t _serial;
  SlotTable<Slot> _slots;
  std::vector<Entry> _routines[3];           // by Segment
  DelayHeap _delays[2];                      // per-frame, real-time
  std::vector<DelayHeap::Entry> _postponed;  // scratch of a delay pass
  uint64_t _nextSeq = 1;
  float _slowInterval = 1.0f / 7.0f;
  double _nextSlowTick = 0;
};

// Runs `routine` on behalf of `owner`, first step at once: it ends for good when the
// behaviour is disabled or destroyed. An owner that is not active and enabled starts nothing
// (a warning is logged) and gets an empty handle.
inline RoutineHandle StartRoutine(Behaviour* owner, Routine routine, Segment segment = Segment::PerFrame) {
  return Scheduler::Get().RunOn(owner, std::move(routine), segment);
}

}  // namespace engine
