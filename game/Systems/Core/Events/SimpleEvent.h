#pragma once
#include "game/Systems/Core/Events/EventAsset.h"

namespace Orvane::Systems::Core::Events {

// An event asset without arguments.
class SimpleEvent : public EventAsset<> {};

}  // namespace Orvane::Systems::Core::Events
