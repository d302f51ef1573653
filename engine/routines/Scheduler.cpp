#include "engine/routines/Scheduler.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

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

// ---- routine promise and awaiters ----

void Routine::promise_type::unhandled_exception() noexcept {
  if (continuation) {
    error = std::current_exception();
    return;
  }
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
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

// ---- handles ----

bool RoutineHandle::IsRunning() const {
  if (_generation == 0) return false;
  Scheduler* s = Scheduler::Find(_owner);
  return s && s->IsRunning(_slot, _generation);
}

void RoutineHandle::Kill() const {
  if (_generation == 0) return;
  if (Scheduler* s = Scheduler::Find(_owner)) s->Kill(_slot, _generation);
}

// ---- scheduler ----

Scheduler& Scheduler::Get() { return Runtime::Current().Service<Scheduler>(); }

Scheduler::Scheduler() : _serial(g_nextSerial++) { _slots.resize(1); }  // slot 0 is never used

Scheduler::~Scheduler() {
  // Handles read as stale from here on; then the frames go (their locals may still run code).
  std::vector<Routine::Handle> frames;
  for (Slot& s : _slots) {
    ++s.generation;
    if (s.kind == SlotKind::Routine && s.routine) frames.push_back(s.routine);
    s.routine = {};
    s.kind = SlotKind::Free;
  }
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
  if (!(seconds > 0) || std::isinf(seconds)) {
    PlatformLog::Warning("Scheduler: slow interval must be a positive number of seconds; keeping " +
                         std::to_string(_slowInterval));
    return;
  }
  _slowInterval = seconds;
}

size_t Scheduler::runningRoutines() const {
  size_t n = 0;
  for (const Slot& s : _slots)
    if (s.kind == SlotKind::Routine && Holds(s.tie)) ++n;
  return n;
}

uint32_t Scheduler::AllocSlot() {
  if (!_freeSlots.empty()) {
    uint32_t i = _freeSlots.back();
    _freeSlots.pop_back();
    return i;
  }
  _slots.emplace_back();
  return static_cast<uint32_t>(_slots.size() - 1);
}

void Scheduler::FreeSlot(uint32_t i) {
  Slot& s = _slots[i];
  if (++s.generation == 0) s.generation = 1;
  s.kind = SlotKind::Free;
  s.routine = {};
  s.tie = {};
  InlineFunction<void()> drop = std::move(s.call);  // destroyed after the slot is consistent
  _freeSlots.push_back(i);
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
      return c && CanRunRoutines(*c) && c->disableCount() == tie.disableCount;
    }
  }
  return false;
}

bool Scheduler::IsRunning(uint32_t slot, uint32_t generation) const {
  if (slot >= _slots.size()) return false;
  const Slot& s = _slots[slot];
  return s.generation == generation && s.kind != SlotKind::Free && Holds(s.tie);
}

void Scheduler::Kill(uint32_t slot, uint32_t generation) {
  if (slot >= _slots.size()) return;
  Slot& s = _slots[slot];
  if (s.generation != generation || s.kind == SlotKind::Free) return;
  if (s.kind == SlotKind::Delay) {
    int heap = s.segment == Segment::PerFrame ? 0 : 1;
    if (s.heapPos != kPostponed) HeapRemove(heap, s.heapPos);
    FreeSlot(slot);
    return;
  }
  Routine::Handle h = s.routine;
  detail::RoutineRoot& root = h.promise().own;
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
  uint32_t i = AllocSlot();
  Slot& s = _slots[i];
  s.kind = SlotKind::Routine;
  s.segment = segment;
  s.tie = tie;
  s.routine = h;
  RoutineHandle handle(_serial, i, s.generation);
  _routines[static_cast<int>(segment)].push_back({i, s.generation});
  if (first == FirstStep::Now) Step(i);
  return handle;
}

void Scheduler::Step(uint32_t i) {
  Routine::Handle h = _slots[i].routine;
  uint32_t generation = _slots[i].generation;
  detail::RoutineRoot& root = h.promise().own;
  root.executing = true;
  root.wait = detail::WaitKind::Pass;
  root.lastStepFrame = Time::frameCount();
  root.current.resume();
  root.executing = false;
  if (root.killed) {  // its slot was freed by Kill
    h.destroy();
    return;
  }
  if (h.done()) {
    if (_slots[i].generation == generation) FreeSlot(i);
    h.destroy();
  }
}

bool Scheduler::Ready(const detail::RoutineRoot& root, double now) const {
  switch (root.wait) {
    case detail::WaitKind::Pass:
      return true;
    case detail::WaitKind::Seconds:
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
    Slot& s = _slots[e.slot];
    if (s.generation != e.generation || s.kind != SlotKind::Routine) continue;
    if (!Holds(s.tie)) {
      Routine::Handle h = s.routine;
      FreeSlot(e.slot);
      h.destroy();
      continue;
    }
    const detail::RoutineRoot& root = s.routine.promise().own;
    if (root.lastStepFrame == frame || !Ready(root, now)) continue;
    Step(e.slot);
  }
  // Drop the entries of routines that ended, were killed or were dropped.
  std::vector<Entry>& live = _routines[static_cast<int>(segment)];
  size_t w = 0;
  for (size_t r = 0; r < live.size(); ++r) {
    const Entry& e = live[r];
    if (_slots[e.slot].generation == e.generation && _slots[e.slot].kind == SlotKind::Routine) live[w++] = e;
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
  uint32_t i = AllocSlot();
  Slot& s = _slots[i];
  s.kind = SlotKind::Delay;
  s.segment = segment;
  s.tie = tie;
  s.call = std::move(fn);
  RoutineHandle handle(_serial, i, s.generation);
  HeapPush(heap, {Clock(segment) + seconds, _nextSeq++, i, s.generation});
  return handle;
}

void Scheduler::RunDelays(int heap, double now) {
  std::vector<Due>& h = _delays[heap];
  const uint64_t passSeq = _nextSeq;  // calls scheduled from here on wait for the next pass
  _postponed.clear();
  while (!h.empty() && h[0].due <= now + kClockSlack) {
    Due top = h[0];
    HeapRemove(heap, 0);
    if (top.seq >= passSeq) {
      _slots[top.slot].heapPos = kPostponed;
      _postponed.push_back(top);
      continue;
    }
    Slot& s = _slots[top.slot];
    InlineFunction<void()> fn = std::move(s.call);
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
  for (const Due& d : _postponed)
    if (_slots[d.slot].generation == d.generation && _slots[d.slot].kind == SlotKind::Delay) HeapPush(heap, d);
  _postponed.clear();
}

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
    if (_nextSlowTick <= real) _nextSlowTick = real + _slowInterval;
  }
}

// ---- heap of delayed calls ----

static bool Earlier(const auto& a, const auto& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); }

void Scheduler::Place(int heap, uint32_t pos, const Due& d) {
  _delays[heap][pos] = d;
  _slots[d.slot].heapPos = pos;
}

void Scheduler::HeapPush(int heap, Due d) {
  _delays[heap].push_back(d);
  uint32_t pos = static_cast<uint32_t>(_delays[heap].size() - 1);
  _slots[d.slot].heapPos = pos;
  SiftUp(heap, pos);
}

void Scheduler::HeapRemove(int heap, uint32_t pos) {
  std::vector<Due>& h = _delays[heap];
  uint32_t last = static_cast<uint32_t>(h.size() - 1);
  if (pos != last) {
    Place(heap, pos, h[last]);
    h.pop_back();
    SiftDown(heap, pos);
    SiftUp(heap, pos);
  } else {
    h.pop_back();
  }
}

void Scheduler::SiftUp(int heap, uint32_t pos) {
  std::vector<Due>& h = _delays[heap];
  Due d = h[pos];
  while (pos > 0) {
    uint32_t parent = (pos - 1) / 2;
    if (!Earlier(d, h[parent])) break;
    Place(heap, pos, h[parent]);
    pos = parent;
  }
  Place(heap, pos, d);
}

void Scheduler::SiftDown(int heap, uint32_t pos) {
  std::vector<Due>& h = _delays[heap];
  uint32_t n = static_cast<uint32_t>(h.size());
  if (pos >= n) return;
  Due d = h[pos];
  for (;;) {
    uint32_t child = 2 * pos + 1;
    if (child >= n) break;
    if (child + 1 < n && Earlier(h[child + 1], h[child])) ++child;
    if (!Earlier(h[child], d)) break;
    Place(heap, pos, h[child]);
    pos = child;
  }
  Place(heap, pos, d);
}

}  // namespace engine
