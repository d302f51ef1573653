/*
 * The base Initialize finishes before onSystemInitialized is fired, so its handlers find the base
 * step already done.
 */
#include "game/Systems/Core/Handler/MilestoneSystem.h"

#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ActionExtensions.h"

namespace Orvane::Systems::Core::Handler {

void MilestoneSystem::Initialize() {
  OrvaneSystem::Initialize();
  Utility::ActionExtensions::Fire(onSystemInitialized);
}

}  // namespace Orvane::Systems::Core::Handler

ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Handler::MilestoneSystem)
