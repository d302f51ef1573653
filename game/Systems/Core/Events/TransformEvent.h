/*
 * Passes a Transform pointer by value; the transform itself is not copied.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

class TransformEvent : public Event<engine::Transform*> {};

}  // namespace Orvane::Systems::Core::Events
