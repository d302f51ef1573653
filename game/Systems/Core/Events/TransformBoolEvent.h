/*
 * Passes a Transform pointer and a bool, both by value, in that order.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/Events/Event_T2.h"

namespace ov_systems::Scripts::_Systems::Core::Events {

class TransformBoolEvent : public Orvane::Event_T2<engine::Transform*, bool> {};

}  // namespace ov_systems::Scripts::_Systems::Core::Events
