/*
 * Passes one float by value to the handlers subscribed to it.
 */
#pragma once
#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

class FloatEvent : public Event<float> {};

}  // namespace Orvane::Systems::Core::Events
