/*
 * Looks the scheduler up by serial whenever a non-empty handle is used, so a handle holds no
 * pointer that could dangle.
 */
#include "engine/routines/RoutineHandle.h"

#include "engine/routines/Scheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
  if (_generation == 0) return false;
  Scheduler* s = Scheduler::Find(_owner);
  return s && s->IsRunning(_slot, _generation);
}

void RoutineHandle::Kill() const {
  if (_generation == 0) return;
  if (Scheduler* s = Scheduler::Find(_owner)) s->Kill(_slot, _generation);
}

}  // namespace engine
