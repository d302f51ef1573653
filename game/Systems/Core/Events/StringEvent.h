/*
 * Passes one text by const reference, so Invoke copies no string.
 */
#pragma once
#include <string>

#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

class StringEvent : public Event<std::string> {};

}  // namespace Orvane::Systems::Core::Events
