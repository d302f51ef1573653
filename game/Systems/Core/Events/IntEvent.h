/*
 * Passes one 32-bit signed integer by value to its handlers.
 */
#pragma once
#include <cstdint>

#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

class IntEvent : public Event<int32_t> {};

}  // namespace Orvane::Systems::Core::Events
