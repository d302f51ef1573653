#include "game/Systems/Core/OrvaneSystem.h"

#include <string>

#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Core {

using Utility::Dispatcher;
using Utility::Log;

void OrvaneSystem::OnEnable() { onSystemInitialized.Add<&OrvaneSystem::MarkInitialized>(this); }

void OrvaneSystem::OnDisable() { onSystemInitialized.Remove<&OrvaneSystem::MarkInitialized>(this); }

void OrvaneSystem::Initialize() {
  // The line is deferred to the next drain, so it follows the lines the boot pass writes.
  // Without a dispatcher in the scene there is nowhere to post it and it is left out.
  if (Dispatcher* dispatcher = Dispatcher::Instance()) {
    std::string line = "<color=#0000FF> " + name() + " </color> Initialization BEGIN!";
    dispatcher->RunOnMain([line = std::move(line)] { Log::Message(line); });
  }
}

void OrvaneSystem::Reset() { _initialized = false; }

void OrvaneSystem::MarkInitialized() {
  _initialized = true;
  if (Dispatcher* dispatcher = Dispatcher::Instance()) {
    std::string line = "<color=#00FF00> " + name() + "</color> Initialization END!";
    dispatcher->RunOnMain([line = std::move(line)] { Log::Message(line); });
  }
}

}  // namespace Orvane::Systems::Core
