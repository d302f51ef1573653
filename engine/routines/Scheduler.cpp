/*
 * Keeps routines and delayed calls in one slot table and advances them from AfterUpdate. Handles,
 * segment lists and delay heaps name work by slot and generation, so a name left over after
 * FreeSlot no longer matches. Start files a coroutine in its segment's list, Schedule files a call
 * in a heap, and the passes check ties with Holds before running either. User code may start or
 * kill work during a pass, so a slot is freed before its call runs or its frame is destroyed.
 */
#include "engine/routines/Scheduler.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routines/DelayHeap.h"
#include "engine/routines/InlineFunction.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {

namespace {
uint32_t g_nextSerial = 1;

float CheckedSeconds(float seconds, const char* what) {
  if (std::isnan(seconds)) {
    PlatformLog::Warning(std::string(what) + ": the delay is not a number; running at the next pass");
    return 0;
  }
  return seconds < 0 ? 0 : seconds;
}
}  // namespace

Scheduler& Scheduler::Get() { return Runtime::Current().Service<Scheduler>(); }

Scheduler::Scheduler() : _serial(g_nextSerial++) {}

Scheduler::~Scheduler() {
  // Handles read as stale from here on; then the frames go (their locals may still run code).
  std::vector<Routine::Handle> frames;
  for (uint32_t i = 1; i < _slots.end(); ++i) {
    if (!_slots.live(i)) continue;
    Slot& s = _slots[i];
    if (s.kind == SlotKind::Routine && s.routine) frames.push_back(s.routine);
    s.routine = {};
    _slots.Release(i);
  }
  // Find can no longer match this scheduler, so handles used by the frames' destructors do not
  // reach the emptied table.
  _serial = 0;
  for (Routine::Handle h : frames) h.destroy();
}

Scheduler* Scheduler::Find(uint32_t serial) {
  if (serial == 0 || !Runtime::HasCurrent()) return nullptr;
  Scheduler* s = Runtime::Current().FindService<Scheduler>();
  return s && s->_serial == serial ? s : nullptr;
}

double Scheduler::Clock(Segment segment) { return segment == Segment::PerFrame ? Time::time() : Time::unscaledTime(); }

void Scheduler::setSlowInterval(float seconds) {
  // Written as a negation so that NaN is rejected too. A new interval takes effect after the next
  // slow tick, whose time is already set.
  if (!(seconds > 0) || std::isinf(seconds)) {
    PlatformLog::Warning("Scheduler: slow interval must be a positive number of seconds; keeping " +
                         std::to_string(_slowInterval));
    return;
  }
  _slowInterval = seconds;
}

size_t Scheduler::runningRoutines() const {
  size_t n = 0;
  for (uint32_t i = 1; i < _slots.end(); ++i)
    if (_slots.live(i) && _slots[i].kind == SlotKind::Routine && Holds(_slots[i].tie)) ++n;
  return n;
}

uint32_t Scheduler::AllocSlot(SlotKind kind, Segment segment, Tie tie) {
  uint32_t i = _slots.Acquire();
  Slot& s = _slots[i];
  ENGINE_ASSERT(!s.routine && !s.call, "scheduler: a freed slot still holds its work");
  s.kind = kind;
  s.segment = segment;
  s.tie = tie;
  return i;
}

// Clears the frame handle without destroying the frame, so a caller ending a routine must copy the
// handle first and destroy it afterwards.
void Scheduler::FreeSlot(uint32_t i) {
  Slot& s = _slots[i];
  s.routine = {};
  s.tie = {};
  InlineFunction<void()> drop = std::move(s.call);  // destroyed after the slot is consistent
  _slots.Release(i);
}

bool Scheduler::Names(uint32_t slot, uint32_t generation, SlotKind kind) const {
  const Slot* s = _slots.Find(slot, generation);
  return s && s->kind == kind;
}

// A behaviour runs routines while it is enabled on an object active in the hierarchy; that
// includes its Awake, before its first OnEnable.
static bool CanRunRoutines(const Component& c) {
  return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy();
}

bool Scheduler::Holds(const Tie& tie) {
  switch (tie.kind) {
    case TieKind::None:
      return true;
    case TieKind::Destroy:
      return Object::Find(tie.id) != nullptr;
    case TieKind::Behaviour: {
      auto* c = static_cast<Component*>(Object::Find(tie.id));
      // A behaviour disabled and enabled again between two passes looks active, so the count
      // recorded at the start must match too: a tie made at count 2 fails once the count reads 3.
      return c && CanRunRoutines(*c) && c->disableCount() == tie.disableCount;
    }
  }
  return false;
}

bool Scheduler::IsRunning(uint32_t slot, uint32_t generation) const {
  const Slot* s = _slots.Find(slot, generation);
  return s && Holds(s->tie);
}

void Scheduler::Kill(uint32_t slot, uint32_t generation) {
  Slot* found = _slots.Find(slot, generation);
  if (!found) return;
  Slot& s = *found;
  if (s.kind == SlotKind::Delay) {
    DelayHeap& heap = _delays[s.segment == Segment::PerFrame ? 0 : 1];
    if (heap.Contains(slot)) heap.Remove(slot);  // not when postponed by the running pass
    FreeSlot(slot);
    return;
  }
  Routine::Handle h = s.routine;
  ENGINE_ASSERT(h, "scheduler: a routine's slot holds its frame");
  detail::RoutineRoot& root = h.promise().own;
  // Freed before the frame goes, so a local whose destructor kills this same handle finds nothing
  // and the frame is not destroyed twice.
  FreeSlot(slot);
  if (root.executing) {
    root.killed = true;  // Step releases the frame when the routine next waits
  } else {
    h.destroy();
  }
}

RoutineHandle Scheduler::Run(Segment segment, Routine routine, const Object* tiedTo, FirstStep first) {
  Tie tie;
  if (tiedTo) {
    if (!IsAlive(tiedTo)) {
      PlatformLog::Warning("Scheduler: routine not started: the object it is tied to is destroyed");
      return {};
    }
    tie = {tiedTo->id(), 0, TieKind::Destroy};
  }
  return Start(segment, std::move(routine), tie, first);
}

RoutineHandle Scheduler::RunOn(Behaviour* owner, Routine routine, Segment segment) {
  if (!IsAlive(owner) || !CanRunRoutines(*owner)) {
    PlatformLog::Warning(std::string("StartRoutine: routine not started: behaviour '") +
                         (IsAlive(owner) ? owner->name() : std::string("(none)")) + "' is not active and enabled");
    return {};
  }
  return Start(segment, std::move(routine), {owner->id(), owner->disableCount(), TieKind::Behaviour}, FirstStep::Now);
}

RoutineHandle Scheduler::Start(Segment segment, Routine routine, Tie tie, FirstStep first) {
  Routine::Handle h = routine.Release();
  if (!h) {
    PlatformLog::Warning("Scheduler: an empty routine was not started");
    return {};
  }
  detail::RoutineRoot& root = h.promise().own;
  root.current = h;
  root.scheduler = this;
  root.segment = segment;
  uint32_t i = AllocSlot(SlotKind::Routine, segment, tie);
  _slots[i].routine = h;
  // Built before the first step, which may end the routine and free the slot; the slot's
  // generation could then differ from the one issued here. In that case the caller gets a handle
  // that is not running.
  RoutineHandle handle(_serial, i, _slots.generation(i));
  _routines[static_cast<int>(segment)].push_back({i, _slots.generation(i)});
  if (first == FirstStep::Now) Step(i);
  return handle;
}

void Scheduler::Step(uint32_t i) {
  Routine::Handle h = _slots[i].routine;
  uint32_t generation = _slots.generation(i);
  detail::RoutineRoot& root = h.promise().own;
  ENGINE_ASSERT(!root.executing, "scheduler: a routine stepped from inside its own step");
  root.executing = true;
  root.wait = detail::WaitKind::Pass;
  root.lastStepFrame = Time::frameCount();
  // Resumes the innermost routine; awaited ones that return hand control back up the chain within
  // this call. The root lives in the frame of h, which outlasts even a return because the final
  // suspend keeps it until the destroy below.
  root.current.resume();
  root.executing = false;
  if (root.killed) {  // its slot was freed by Kill
    h.destroy();
    return;
  }
  if (h.done()) {
    if (_slots.Find(i, generation)) FreeSlot(i);
    h.destroy();
  }
}

bool Scheduler::Ready(const detail::RoutineRoot& root, double now) const {
  switch (root.wait) {
    case detail::WaitKind::Pass:
      return true;
    case detail::WaitKind::Seconds:
      // A wait of 0.5 begun at clock 10 is due at 10.5, and the slack lets a pass at 10.499995 end
      // it.
      return now + kClockSlack >= root.due;
    case detail::WaitKind::Routine:
      return !root.awaited.IsRunning();
  }
  return true;
}

void Scheduler::RunRoutines(Segment segment, double now) {
  std::vector<Entry>& list = _routines[static_cast<int>(segment)];
  const int64_t frame = Time::frameCount();
  const size_t count = list.size();  // routines started during the pass wait for the next one
  for (size_t k = 0; k < count; ++k) {
    Entry e = list[k];
    if (!Names(e.slot, e.generation, SlotKind::Routine)) continue;
    Slot& s = _slots[e.slot];
    if (!Holds(s.tie)) {
      Routine::Handle h = s.routine;
      FreeSlot(e.slot);
      h.destroy();
      continue;
    }
    const detail::RoutineRoot& root = s.routine.promise().own;
    // The frame check holds back a routine whose first step already ran this frame inside the call
    // that started it.
    if (root.lastStepFrame == frame || !Ready(root, now)) continue;
    Step(e.slot);
  }
  // Drop the entries of routines that ended, were killed or were dropped.
  std::vector<Entry>& live = _routines[static_cast<int>(segment)];
  // Compacts in place and keeps the start order: with entries A, B, C and B ended, C moves to
  // index 1 and the size becomes 2.
  size_t w = 0;
  for (size_t r = 0; r < live.size(); ++r) {
    const Entry& e = live[r];
    if (Names(e.slot, e.generation, SlotKind::Routine)) live[w++] = e;
  }
  live.resize(w);
}

RoutineHandle Scheduler::Delay(float seconds, InlineFunction<void()> fn, const Object* tiedTo) {
  return Schedule(0, CheckedSeconds(seconds, "Scheduler::Delay"), std::move(fn), tiedTo);
}

RoutineHandle Scheduler::DelayRealtime(float seconds, InlineFunction<void()> fn, const Object* tiedTo) {
  return Schedule(1, CheckedSeconds(seconds, "Scheduler::DelayRealtime"), std::move(fn), tiedTo);
}

RoutineHandle Scheduler::Schedule(int heap, float seconds, InlineFunction<void()> fn, const Object* tiedTo) {
  Tie tie;
  if (tiedTo) {
    if (!IsAlive(tiedTo)) return {};  // tied to an object that is gone: it would be dropped anyway
    tie = {tiedTo->id(), 0, TieKind::Destroy};
  }
  Segment segment = heap == 0 ? Segment::PerFrame : Segment::Realtime;
  uint32_t i = AllocSlot(SlotKind::Delay, segment, tie);
  _slots[i].call = std::move(fn);
  const uint32_t generation = _slots.generation(i);
  _delays[heap].Push({Clock(segment) + seconds, _nextSeq++, i, generation});
  RoutineHandle handle(_serial, i, generation);
  return handle;
}

void Scheduler::RunDelays(int heap, double now) {
  DelayHeap& h = _delays[heap];
  const uint64_t passSeq = _nextSeq;  // calls scheduled from here on wait for the next pass
  _postponed.clear();
  while (!h.empty() && h.top().due <= now + kClockSlack) {
    const DelayHeap::Entry top = h.top();
    ENGINE_ASSERT(Names(top.slot, top.generation, SlotKind::Delay), "scheduler: the heap holds a freed call");
    h.Pop();
    // A zero delay scheduled by a running call may be due already. If the pass began with passSeq
    // 5, that call has seq 5 or more and is set aside, so a call that reschedules itself cannot
    // keep the loop going.
    if (top.seq >= passSeq) {
      _postponed.push_back(top);
      continue;
    }
    Slot& s = _slots[top.slot];
    InlineFunction<void()> fn = std::move(s.call);
    // Read before FreeSlot, which resets the tie to one that holds for no object at all. With the
    // slot freed first, the call's own handle reads as not running inside it, and killing it does
    // nothing.
    bool holds = Holds(s.tie);
    FreeSlot(top.slot);
    if (!holds) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      PlatformLog::Error(std::string("Delayed call stopped by an exception: ") + e.what());
    } catch (...) {
      PlatformLog::Error("Delayed call stopped by an exception");
    }
  }
  // Kill frees a postponed call's slot without finding it in the heap, so only calls still named
  // by their slot go back.
  for (const DelayHeap::Entry& d : _postponed)
    if (Names(d.slot, d.generation, SlotKind::Delay)) h.Push(d);
  _postponed.clear();
}

// Reads both clocks once for all passes. Calls run before the routines on the same clock, so a
// routine waiting on a delayed call can resume in the pass that ran it.
void Scheduler::AfterUpdate() {
  double game = Time::time();
  double real = Time::unscaledTime();
  RunDelays(0, game);
  RunRoutines(Segment::PerFrame, game);
  RunDelays(1, real);
  RunRoutines(Segment::Realtime, real);
  if (real + kClockSlack >= _nextSlowTick) {
    RunRoutines(Segment::Slow, real);
    _nextSlowTick += _slowInterval;
    // Missed ticks are skipped, not caught up: with interval 0.5 and a tick due at 1.0, a frame at
    // 1.02 sets the next to 1.5, while one at 3.0 sets it to 3.5.
    if (_nextSlowTick <= real) _nextSlowTick = real + _slowInterval;
  }
}

}  // namespace engine
