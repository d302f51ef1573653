/*
 * Clears the last run's state. The handled flag is a visited field, so a stored true is also
 * cleared before any pass.
 */
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"

#include "engine/data/TypeRegistry.h"

namespace Orvane::Systems::Core::Handler {

void SystemsHandlingSequence::Reset() {
  for (SystemData& entry : systemsToHandle) {
    entry.handled = false;
    if (entry.system) entry.system->Reset();  // the system's own override runs
  }
}

}  // namespace Orvane::Systems::Core::Handler

ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Handler::SystemsHandlingSequence)
