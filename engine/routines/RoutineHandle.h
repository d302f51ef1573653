#pragma once
#include <cstdint>

namespace engine {

// Names one routine or delayed call of the scheduler. A handle is running from the moment
// its work is scheduled until the work has ended (the routine returned, the call ran), was
// killed, or was dropped with its owner. An empty (default) handle is not running; killing
// an empty, finished or already killed handle does nothing. Handles are plain values and
// stay safe to use after the work, or the whole runtime, is gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsRunning() const;
  void Kill() const;
  bool empty() const { return _generation == 0; }
  // Forgets the work without stopping it.
  void Reset() { *this = RoutineHandle(); }

  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class Scheduler;
  RoutineHandle(uint32_t owner, uint32_t slot, uint32_t generation)
      : _owner(owner), _slot(slot), _generation(generation) {}
  uint32_t _owner = 0;  // serial of the scheduler that issued it
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
