/*
 * Passes one bool by value to the handlers subscribed to it.
 */
#pragma once
#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

class BoolEvent : public Event<bool> {};

}  // namespace Orvane::Systems::Core::Events
